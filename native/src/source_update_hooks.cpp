// The Source update: one run of the game's update processes (process group 0), once per game tick.
// Its end tells every native system that keeps per-tick state, in a fixed order, and gives the
// native UI frame the update's time and the screens the game marked while it ran.
#include "native/early_start.h"
#include "native/hook_boundary.h"
#include "native/native_session.h"
#include "native/presentation_services.h"
#include "native/simulation_scope.h"
#include "native/ui_source.h"

#include "game/section00/process_slots.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/native_programs.h"
#include "runtime/native_hooks/process_slots.h"

namespace velm::native_session {

namespace {

namespace s0 = game::section00;

void source_update_begin(std::uint8_t* rdram, guest_context* ctx) {
    if (NativeHookSite{ctx}.a0 != s0::kUpdatePass) {
        return;
    }
    native_camera_source_tick(rdram);
    native_ui_source_recording_open(rdram);
}

void source_update_complete(std::uint8_t* rdram, guest_context* ctx) {
    if (NativeHookSite{ctx}.s5 != s0::kUpdatePass) {
        return;
    }
    if (native_time::native_time_current_slice() == nullptr) {
        native_early_start_consume(rdram);
    }
    native_camera_source_tick(rdram);
    native_ui_source_recording_close();
    if (!native_session_running_program()) {
        return;
    }
    const std::int64_t now = native_steady_now();
    native_model_handoff_clock(rdram, now);
    native_minigame_source_update(rdram, now);
    native_cutscene_source_update(rdram, now);
    native_texture_source_update(rdram, now);
    native_ui_source_publish(rdram, now);
}

}  // namespace

void install_source_update_hooks() {
    velm_native_source_update_begin.install(guarded<source_update_begin>);
    velm_native_source_update_complete.install(guarded<source_update_complete>);
}

}  // namespace velm::native_session
