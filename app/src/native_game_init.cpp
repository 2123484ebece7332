#include "app/autosave.h"
#include "app/native_services.h"
#include "app/program_entry.h"
#include "osemu/pif.h"
#include "runtime/overlays.h"

namespace app {

void native_game_init(std::uint8_t* rdram, guest_context* ctx) {
    native_distance_storage_reset();
    runtime::overlay_tracking_reset();
    osemu::si_reset();
    velm_native_clear_music_request(rdram, ctx);
    native_early_start_clear();
    autosave_reset();
    native_localization_reset();
    native_camera_reset();
    native_widescreen_reset();
}

}  // namespace app
