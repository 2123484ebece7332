// The resource barrier: before the game loads or replaces resources the native road drains. The
// session ends, the frames already built are still presented, and every ordinary message that
// arrives meanwhile is kept for the game loop in arrival order.
#include "native/bank_flight.h"
#include "native/hook_boundary.h"
#include "native/native_hooks_internal.h"
#include "native/native_session.h"
#include "native/present_registry.h"
#include "native/presentation_services.h"
#include "native/simulation_scope.h"
#include "wake_messages.h"

#include "game/section00/addresses.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hooks/native_programs.h"
#include "runtime/native_hooks/process_slots.h"
#include "runtime/native_hooks/world_module.h"
#include "runtime/os_calls.h"

#include <stdexcept>

namespace velm::native_session {

namespace {

namespace s0 = game::section00;

void receive_message(std::uint8_t* rdram, guest_context* copy, std::uint32_t word) {
    const std::int32_t result = GuestCall{rdram, copy}
                                    .arg(s0::kGameLoopQueue)
                                    .arg(word)
                                    .arg(osemu::kOsMesgBlock)
                                    .call_os<message_receive_runtime>()
                                    .s_v0();
    if (result != 0) {
        throw std::logic_error("Blocking resource receive failed");
    }
}

void take_message(std::uint8_t* rdram, guest_context* copy, std::uint32_t message, std::int64_t now) {
    const GuestMemory mem{rdram};
    if (message == kNativeLoopWake) {
        native_scheduler_handle_wake(rdram, copy, now);
    } else if (native_present_registry().pending_reply(message)) {
        const std::uint32_t in_flight = mem.u32(s0::kFramesInFlight);
        if (in_flight < 1) {
            throw std::logic_error("Native completion without outstanding task");
        }
        native_present_registry().guest_complete(message);
        mem.set_u32(s0::kFramesInFlight, in_flight - 1);
    } else {
        native_deferred_message_push(message);
    }
}

void resource_barrier(std::uint8_t* rdram, guest_context* ctx) {
    NativeSession& session = native_session();
    const std::int32_t before = session.state;
    if (!native_session_candidate_pending() && before == kIdle) {
        return;
    }
    if (native_in_unpublished_frame()) {
        throw std::logic_error("Resource replacement inside an unpublished native frame");
    }
    std::int64_t command_time = 0;
    const bool has_command_time = native_gameplay_preview_command_time(command_time);
    native_time::native_time_invalidate_scope();
    native_session_end(rdram, native_steady_now(), has_command_time ? &command_time : nullptr);

    guest_context copy;
    native_copy_guest_context(&copy, ctx);
    const GuestMemory mem{rdram};
    const std::uint32_t word = static_cast<std::uint32_t>(copy.r[reg::sp]) - 16;
    const std::uint32_t old_value = mem.u32(word);
    for (;;) {
        const std::int64_t now = native_steady_now();
        if (session.poll(now) == kIdle) {
            break;
        }
        receive_message(rdram, &copy, word);
        take_message(rdram, &copy, mem.u32(word), now);
    }
    mem.set_u32(word, old_value);
    if (mem.u32(s0::kFramesInFlight) != 0 || !native_frame_banks_idle()) {
        throw std::logic_error("Resource barrier missed task retirement");
    }
    native_session_finish(rdram, before, session.state);
}

void process_install_barrier(std::uint8_t* rdram, guest_context* ctx) {
    resource_barrier(rdram, ctx);
    native_scene34_image_clear();
}

}  // namespace

void install_resource_barrier_hooks() {
    velm_native_resource_barrier.install(guarded<resource_barrier>);
    velm_native_process_install_barrier.install(guarded<process_install_barrier>);
}

}  // namespace velm::native_session
