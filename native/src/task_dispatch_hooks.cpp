// The hooks of a native frame's graphics task: its publication registers a present request and
// wakes the game's scheduler at once, the scheduler starts it in a native retrace, and at its
// retirement the bank's framebuffer goes to the native present.
#include "native/bank_flight.h"
#include "native/hook_boundary.h"
#include "native/native_hooks_internal.h"
#include "native/present_registry.h"
#include "native/presentation_services.h"
#include "wake_messages.h"

#include "game/section00/addresses.h"
#include "game/section00/frame_bank.h"
#include "game/section00/scheduler.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/frame_build.h"
#include "runtime/native_hooks/game_loop.h"
#include "runtime/native_hooks/scheduler.h"

#include <new>
#include <optional>
#include <stdexcept>

namespace velm::native_session {

namespace {

namespace s0 = game::section00;

// The game's frame task: RSP and RDP, class 3, the framebuffer swapped when done.
constexpr std::uint32_t kReviewedTaskFlags = 0x63;
// The retirement's state bits that mark a task not yet fully done.
constexpr std::uint32_t kUnfinishedBits = 0x3;

thread_local bool t_native_retrace = false;

void mark_bank_in_flight(std::uint8_t*, guest_context* ctx) {
    native_frame_bank_mark_in_flight(NativeHookSite{ctx}.t0);
}

void release_frame_bank(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t task = NativeHookSite{ctx}.s0;
    if ((s0::velm_sc_task{GuestMemory{rdram}, task}.state & kUnfinishedBits) == 0) {
        native_frame_bank_release(task);
    }
}

void graphics_task(std::uint8_t* rdram, guest_context* ctx) {
    const NativeFrameClaim* claim = native_current_unpublished_frame();
    if (claim == nullptr) {
        return;
    }
    NativeHookSite site{ctx};
    const GuestMemory mem{rdram};
    const s0::velm_sc_task task{mem, site.t0};
    const s0::velm_frame_bank bank{mem, site.t0};
    if (task.os_task.type != osemu::kTaskTypeGraphics || task.flags != kReviewedTaskFlags ||
        task.reply_queue != s0::kGameLoopQueue || bank.done_message_type != s0::kTaskDoneType) {
        throw std::logic_error("Unreviewed native graphics task");
    }
    native_present_registry().register_request(*claim, task.address(), site.v0, task.reply_message);
}

void task_enqueued(std::uint8_t* rdram, guest_context* ctx) {
    if (!native_in_unpublished_frame()) {
        return;
    }
    if (NativeHookSite{ctx}.v0 != 0) {
        throw std::runtime_error("Native graphics command enqueue failed");
    }
    const GuestMemory mem{rdram};
    if (mem.u32(s0::kSchedulerCommandQueueWord) != s0::velm_scheduler{mem, s0::kScheduler}.command_queue()) {
        throw std::runtime_error("Unreviewed native scheduler queue");
    }
    const NativePresentationServices& services = native_presentation_services();
    if (!services.post_scheduler_wake()) {
        throw std::bad_alloc();
    }
    services.service_posted(rdram);
}

bool handle_wake_message(std::uint8_t* rdram, guest_context* ctx) {
    if (native_received_word(rdram, ctx) != kNativeSchedulerWake) {
        return false;
    }
    if (native_scheduler().is_active() && GuestMemory{rdram}.u32(s0::kPreNmiFlag) != 1) {
        guest_context copy;
        native_copy_guest_context(&copy, ctx);
        NativeHookSite{& copy}.a0 = s0::kScheduler;
        const bool previous = t_native_retrace;
        t_native_retrace = true;
        try {
            GuestCall{rdram, &copy}.call_at(s0::fn::velm_scheduler_on_retrace);
        } catch (...) {
            t_native_retrace = previous;
            throw;
        }
        t_native_retrace = previous;
    }
    return true;
}

bool in_native_retrace() { return t_native_retrace; }

bool task_is_native(std::uint32_t task) { return native_present_registry().has_task(task); }

void present_framebuffer(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t task = NativeHookSite{ctx}.s0;
    if ((s0::velm_sc_task{GuestMemory{rdram}, task}.state & kUnfinishedBits) != 0) {
        return;
    }
    const std::optional<NativePresentRequest> request = native_present_registry().take_request(task);
    if (request && !native_presentation_services().present(request->claim.bank, request->framebuffer,
                                                           request->claim.ticket.serial)) {
        throw std::bad_alloc();
    }
}

// While the halt word is 1, a native bank's reply still counts as a task reply.
bool halt_reply_check(std::uint8_t* rdram, guest_context* ctx) {
    return GuestMemory{rdram}.u32(s0::kPreNmiFlag) == 1 &&
           native_present_registry().pending_reply(native_received_word(rdram, ctx));
}

void guest_completion(std::uint8_t* rdram, guest_context* ctx) {
    native_present_registry().guest_complete(native_received_word(rdram, ctx));
}

}  // namespace

void install_task_dispatch_hooks() {
    velm_native_mark_bank_owned.install(guarded<mark_bank_in_flight>);
    velm_native_record_gfx_task.install(guarded<graphics_task>);
    velm_native_post_scheduler_wake.install(guarded<task_enqueued>);
    velm_native_handle_wake_message.install(guarded<handle_wake_message>);
    velm_native_in_native_retrace.install(guarded<in_native_retrace>);
    velm_native_task_is_native.install(guarded<task_is_native>);
    velm_native_release_frame_bank.install(guarded<release_frame_bank>);
    velm_native_present_framebuffer.install(guarded<present_framebuffer>);
    velm_native_pre_nmi_bypass.install(guarded<halt_reply_check>);
    velm_native_task_done.install(guarded<guest_completion>);
}

}  // namespace velm::native_session
