// The session's hooks in the game loop: its update after each receive, the hold of the original
// frame, the start gate before the original frame build, the deferred receive and the fade.
#include "native/bank_flight.h"
#include "native/hook_boundary.h"
#include "native/native_program.h"
#include "native/native_session.h"
#include "native/presentation_services.h"

#include "game/section00/addresses.h"
#include "game/section00/frame_build.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/frame_build.h"
#include "runtime/native_hooks/game_loop.h"
#include "runtime/native_hooks/menu_screens.h"
#include "runtime/native_hooks/native_programs.h"
#include "runtime/native_hooks/screen_layers.h"

#include <optional>
#include <stdexcept>

namespace velm::native_session {

namespace {

namespace s0 = game::section00;

void session_update(std::uint8_t* rdram, guest_context*) {
    const std::int64_t now = native_steady_now();
    native_session_note_pass(now);
    native_session_update(rdram, now);
}

// The game skips the rest of this pass while a candidate waits or the session reserves or drains.
bool hold_original_frame(std::uint8_t* rdram, guest_context*) {
    const std::int32_t state = native_session().state;
    if (native_session_candidate_pending() || state == kReserved || state == kDraining) {
        return true;
    }
    if (state == kRunning) {
        GuestMemory{rdram}.set_u32(s0::kHoldFlag, 0);
    }
    return false;
}

bool session_start_gate(std::uint8_t* rdram, guest_context*) {
    if (native_session_candidate_pending() || native_session().state != kIdle) {
        return true;
    }
    const GuestMemory mem{rdram};
    const std::uint32_t rate = native_manual_frame_rate();
    if (rate == 0 || !native_scene_qualifies(rdram) || mem.u32(s0::kDrawnFlag) != 0 || mem.u32(s0::kHoldFlag) != 0 ||
        mem.u32(s0::kRetracesSinceStep) != 0) {
        return false;
    }
    const NativeProgram* program = native_select_program(rdram);
    if (program == nullptr) {
        native_session_drop_candidate();
        return false;
    }
    // The gate follows the pass's game tick (no retrace since): the candidate starts from it.
    const std::int64_t now = native_steady_now();
    native_session_set_candidate(rdram, *program, native_session_pass_time(now));
    native_session_begin(rdram, now, rate);
    return true;
}

bool deferred_receive(std::uint8_t* rdram, guest_context* ctx) {
    if (native_deferred_messages_empty()) {
        return false;
    }
    NativeHookSite site{ctx};
    if (site.a0 != s0::kGameLoopQueue) {
        throw std::logic_error("Deferred receive on wrong queue");
    }
    GuestMemory{rdram}.set_u32(site.a1, *native_deferred_message_pop());
    site.v0 = 0;
    return true;
}

bool fade_step_suppressed() { return native_session_running_program(); }

// The game is about to write its fade: the fade clock takes the write at the frame's moment.
void fade_update(std::uint8_t* rdram) {
    if (!native_session_running_program() || !native_session_fade_ready()) {
        return;
    }
    std::int64_t time = 0;
    if (!native_gameplay_preview_command_time(time)) {
        time = native_steady_now();
    }
    native_session_note_fade_write(rdram, time);
}

// The boot screen arms the frame gate under which its picture may be presented between ticks.
void mark_scene_image(std::uint8_t*) { native_scene34_image_mark(); }

}  // namespace

void install_game_loop_hooks() {
    velm_native_loop_time.install(guarded<session_update>);
    velm_native_skip_retrace.install(guarded<hold_original_frame>);
    velm_native_after_main_step.install(guarded<session_start_gate>);
    velm_native_deferred_receive.install(guarded<deferred_receive>);
    velm_native_fade_step_suppressed.install(guarded<fade_step_suppressed>);
    velm_native_fade_update.install(guarded<fade_update>);
    velm_native_mark_scene_image.install(mark_scene_image);
}

}  // namespace velm::native_session
