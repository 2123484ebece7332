// The Source update: one run of the game's update processes (process group 0), once per game tick.
// Its end tells every native system that keeps per-tick state, in a fixed order.
#include "hook_boundary.h"
#include "native/native_session.h"
#include "native/presentation_services.h"

#include "game/section00/process_slots.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/native_programs.h"
#include "runtime/native_hooks/process_slots.h"

namespace velm::native_session {

namespace {

namespace s0 = game::section00;

void source_update_begin(std::uint8_t* rdram, guest_context* ctx) {
    if (NativeHookSite{ctx}.a0 == s0::kUpdatePass) {
        native_camera_source_tick(rdram);
    }
}

void source_update_complete(std::uint8_t* rdram, guest_context* ctx) {
    if (NativeHookSite{ctx}.s5 != s0::kUpdatePass) {
        return;
    }
    native_camera_source_tick(rdram);
    if (!native_session_running_program()) {
        return;
    }
    const std::int64_t now = native_steady_now();
    native_model_handoff_clock(rdram, now);
    native_minigame_source_update(rdram, now);
    native_cutscene_source_update(rdram, now);
    native_texture_source_update(rdram, now);
}

}  // namespace

void install_source_update_hooks() {
    velm_native_pass_begin.install(guarded<source_update_begin>);
    velm_native_pass_end.install(guarded<source_update_complete>);
}

}  // namespace velm::native_session
