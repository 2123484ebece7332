// The game loop's wake handler: the native wake the producer posted runs the session's tick and
// claims at most one bank for a native frame.
#include "native/hook_boundary.h"
#include "native/native_hooks_internal.h"
#include "native/presentation_services.h"
#include "wake_messages.h"

#include "game/section00/addresses.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/game_loop.h"

#include <optional>

namespace velm::native_session {

namespace {

namespace s0 = game::section00;

bool handle_game_loop_wake(std::uint8_t* rdram, guest_context* ctx) {
    if (native_received_word(rdram, ctx) != kNativeLoopWake) {
        return false;
    }
    const std::int64_t now = native_steady_now();
    NativeScheduler& scheduler = native_scheduler();
    if (GuestMemory{rdram}.u32(s0::kPreNmiFlag) == 1) {
        scheduler.deactivate(now);
    }
    native_scheduler_handle_wake(rdram, ctx, now);
    return true;
}

}  // namespace

void native_copy_guest_context(guest_context* destination, const guest_context* source) {
    *destination = *source;
    guest_context_set_fr_mode(destination, source->fr_mode != 0);
}

std::uint32_t native_received_word(std::uint8_t* rdram, const guest_context* ctx) {
    return GuestMemory{rdram}.u32(static_cast<std::uint32_t>(ctx->r[reg::sp]) + 16);
}

void native_scheduler_handle_wake(std::uint8_t* rdram, guest_context* ctx, std::int64_t now) {
    NativeScheduler& scheduler = native_scheduler();
    const std::optional<NativeWakeTicket> ticket = scheduler.latch().take();
    if (!ticket) {
        return;
    }
    const NativePresentationServices& services = native_presentation_services();
    services.service_posted(rdram);
    if (const NativeTick tick = scheduler.tick_callback(); tick != nullptr && scheduler.ticket_due(*ticket, now)) {
        guest_context copy;
        native_copy_guest_context(&copy, ctx);
        tick(rdram, &copy, now);
    }
    services.service_posted(rdram);
    const std::optional<NativeFrameClaim> claim = scheduler.claim_bank(*ticket, now);
    if (!claim) {
        return;
    }
    if (const NativeFrameBuild build = scheduler.frame_build_callback()) {
        guest_context copy;
        native_copy_guest_context(&copy, ctx);
        const NativeUnpublishedFrameScope unpublished{&*claim};
        build(rdram, &copy, *claim, scheduler);
    }
}

void install_wake_handling_hooks() { velm_native_frame_build_hook.install(guarded<handle_game_loop_wake>); }

}  // namespace velm::native_session
