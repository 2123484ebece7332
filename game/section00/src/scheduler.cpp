// The game's scheduler. Tasks reach it through its command queue; at every retrace it files them
// and starts what the free units allow, an audio task ahead of graphics, and a graphics task only
// while no framebuffer swap is pending. The runtime never stops a running task, so a requested
// yield never happens: a waiting audio task starts at the next RSP-done instead.
#include "game/section00/scheduler.h"

#include "game/section00/addresses.h"
#include "game/section00/rumble.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/sound_system.h"
#include "game/section00/strings.h"
#include "osemu/message_queue.h"
#include "osemu/os_records.h"
#include "osemu/threads.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/scheduler.h"
#include "runtime/os_calls.h"
#include "runtime/sections.h"

using namespace game::section00;

namespace {

constexpr std::int32_t kQueueCapacity = 8;
constexpr std::int32_t kSchedulerThreadId = 4;
constexpr std::uint32_t kEventRspDone = 4;
constexpr std::uint32_t kEventRdpDone = 9;
constexpr std::uint32_t kEventPreNmi = 14;

// Words of the game's initialised data.
constexpr std::uint32_t kRdpOnlyStarted = 0x8006FA94;
constexpr std::uint32_t kRdpOnlyCleared = 0x8006FA98;
constexpr std::uint32_t kSchedulerDisabled = 0x8007896C;

velm_scheduler record_arg(std::uint8_t* rdram, guest_context* ctx) {
    return velm_scheduler{rdram, GuestArgs{rdram, ctx}.u32(0)};
}

std::int32_t send(std::uint8_t* rdram, guest_context* ctx, std::uint32_t queue, std::uint32_t message,
                  std::int32_t flags) {
    return GuestCall{rdram, ctx}.arg(queue).arg(message).arg(flags).call_os<message_send_runtime>().s_v0();
}

std::int32_t receive_scheduler_message(std::uint8_t* rdram, guest_context* ctx, std::uint32_t queue,
                                       std::uint32_t destination, std::int32_t flags) {
    return GuestCall{rdram, ctx}.arg(queue).arg(destination).arg(flags).call_os<message_receive_runtime>().s_v0();
}

void send_to_clients(std::uint8_t* rdram, guest_context* ctx, const velm_scheduler& scheduler, std::uint32_t message) {
    for (std::uint32_t client = scheduler.first_client; client != 0;) {
        const velm_scheduler_client record{rdram, client};
        send(rdram, ctx, record.queue, message, osemu::kOsMesgNoBlock);
        client = record.next;
    }
}

// Starts whatever the free units allow; the retrace and both done handlers end this way.
void select_and_exec(std::uint8_t* rdram, guest_context* ctx, const velm_scheduler& scheduler) {
    const std::uint32_t free = (scheduler.rsp_task == 0 ? kRspFree : 0u) | (scheduler.rdp_task == 0 ? kRdpFree : 0u);
    const GuestMemory mem{rdram};
    const GuestStackFrame frame{ctx, 8};
    const std::uint32_t chosen_rsp = frame.local(0);
    const std::uint32_t chosen_rdp = frame.local(4);
    mem.set_u32(chosen_rsp, 0);
    mem.set_u32(chosen_rdp, 0);
    const std::uint32_t left = GuestCall{rdram, ctx}
                                   .arg(scheduler.address())
                                   .arg(chosen_rsp)
                                   .arg(chosen_rdp)
                                   .arg(free)
                                   .call(velm_scheduler_select)
                                   .v0();
    if (left != free) {
        GuestCall{rdram, ctx}
            .arg(scheduler.address())
            .arg(mem.u32(chosen_rsp))
            .arg(mem.u32(chosen_rdp))
            .call(velm_scheduler_exec);
    }
}

void complete(std::uint8_t* rdram, guest_context* ctx, const velm_scheduler& scheduler, std::uint32_t task) {
    GuestCall{rdram, ctx}.arg(scheduler.address()).arg(task).call(velm_scheduler_task_complete);
}

// The native presenter's two steps after a unit finished, with s0 = the task as the hooks expect.
void native_after_unit_done(std::uint8_t* rdram, guest_context* ctx, std::uint32_t task) {
    NativeHookSite site{ctx};
    site.s0 = task;
    velm_native_release_frame_bank(rdram, ctx);
    velm_native_present_framebuffer(rdram, ctx);
}

void append_to(const GuestField<std::uint32_t>& first, const GuestField<std::uint32_t>& last, std::uint32_t task,
               GuestMemory mem) {
    if (first == 0) {
        first = task;
    } else {
        velm_sc_task{mem, last}.next = task;
    }
    last = task;
}

void on_pre_nmi(std::uint8_t* rdram, guest_context* ctx, const velm_scheduler& scheduler) {
    send_to_clients(rdram, ctx, scheduler, scheduler.pre_nmi_message());
    const GuestMemory mem{rdram};
    if (mem.u32(kPreNmiFlag) != 0) {
        return;
    }
    mem.set_u32(kPreNmiFlag, 1);
    GuestCall{rdram, ctx}.f12(1.0f).call(velm_vi_set_y_scale);
    GuestCall{rdram, ctx}.arg(1u).call_os<vi_blank_runtime>();
    GuestCall{rdram, ctx}.call(velm_rumble_init_all);
    GuestCall{rdram, ctx}.arg(kAllSoundGroups).arg(0u).call(velm_sound_stop_groups);
}

}  // namespace

void velm_scheduler_create(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_scheduler scheduler = record_arg(rdram, ctx);
    const std::uint32_t stack_top = args.u32(1);
    const std::int32_t priority = args.s32(2);
    const std::uint32_t mode_index = args.u32(3) & 0xFF;
    const std::uint32_t retrace_interval = args.u32(4) & 0xFF;

    scheduler.retrace_message_type = kRetraceType;
    scheduler.pre_nmi_message_type = kPreNmiType;
    scheduler.first_client = 0;
    scheduler.first_audio = 0;
    scheduler.first_graphics = 0;
    scheduler.last_audio = 0;
    scheduler.last_graphics = 0;
    scheduler.rsp_task = 0;
    scheduler.rdp_task = 0;
    scheduler.retrace_count = 0;
    GuestCall{rdram, ctx}
        .arg(scheduler.interrupt_queue())
        .arg(scheduler.interrupt_buffer())
        .arg(kQueueCapacity)
        .call_os<message_queue_create_runtime>();
    GuestCall{rdram, ctx}
        .arg(scheduler.command_queue())
        .arg(scheduler.command_buffer())
        .arg(kQueueCapacity)
        .call_os<message_queue_create_runtime>();
    GuestCall{rdram, ctx}.arg(kVideoModes + kVideoModeSize * mode_index).call_os<vi_set_mode_runtime>();
    GuestCall{rdram, ctx}.arg(1u).call_os<vi_blank_runtime>();
    const std::uint32_t queue = scheduler.interrupt_queue();
    GuestCall{rdram, ctx}.arg(kEventRspDone).arg(queue).arg(kRspDoneMessage).call_os<event_set_message_runtime>();
    GuestCall{rdram, ctx}.arg(kEventRdpDone).arg(queue).arg(kRdpDoneMessage).call_os<event_set_message_runtime>();
    GuestCall{rdram, ctx}.arg(kEventPreNmi).arg(queue).arg(kPreNmiMessage).call_os<event_set_message_runtime>();
    GuestCall{rdram, ctx}.arg(queue).arg(kRetraceMessage).arg(retrace_interval).call_os<vi_set_event_runtime>();
    GuestCall{rdram, ctx}
        .arg(scheduler.thread())
        .arg(kSchedulerThreadId)
        .arg(fn::velm_scheduler_thread)
        .arg(scheduler.address())
        .arg(stack_top)
        .arg(priority)
        .call_os<thread_create_runtime>();
    GuestCall{rdram, ctx}.arg(scheduler.thread()).call_os<thread_start_runtime>();
}

void velm_scheduler_add_client(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const velm_scheduler scheduler = record_arg(rdram, ctx);
    const velm_scheduler_client client{rdram, args.u32(1)};
    client.queue = args.u32(2);
    client.next = scheduler.first_client;
    scheduler.first_client = client.address();
}

void velm_scheduler_get_cmd_queue(std::uint8_t* rdram, guest_context* ctx) {
    guest_return(ctx, record_arg(rdram, ctx).command_queue());
}

void velm_scheduler_thread(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_scheduler scheduler = record_arg(rdram, ctx);
    if (mem.u32(kSchedulerDisabled) == 1) {
        osemu::park_current_thread(rdram);
    }
    // The native wake hook reads the received word at sp+16.
    const GuestStackFrame frame{ctx, 8};
    const std::uint32_t received = frame.local(0);
    for (;;) {
        receive_scheduler_message(rdram, ctx, scheduler.interrupt_queue(), received, osemu::kOsMesgBlock);
        if (velm_native_handle_wake_message(rdram, ctx)) {
            continue;
        }
        if (mem.u32(kPreNmiFlag) == 1) {
            GuestCall{rdram, ctx}.call(velm_after_pre_nmi);
        }
        switch (mem.u32(received)) {
            case kRetraceMessage:
                mem.set_u32(kRetracesTotal, mem.u32(kRetracesTotal) + 1);
                mem.set_u32(kRetracesSinceStep, mem.u32(kRetracesSinceStep) + 1);
                GuestCall{rdram, ctx}.arg(scheduler.address()).call(velm_scheduler_on_retrace);
                break;
            case kRspDoneMessage:
                GuestCall{rdram, ctx}.arg(scheduler.address()).call(velm_scheduler_on_rsp_done);
                break;
            case kRdpDoneMessage:
                GuestCall{rdram, ctx}.arg(scheduler.address()).call(velm_scheduler_on_rdp_done);
                break;
            case kPreNmiMessage:
                on_pre_nmi(rdram, ctx, scheduler);
                break;
            default:
                break;
        }
    }
}

void velm_scheduler_on_retrace(std::uint8_t* rdram, guest_context* ctx) {
    const velm_scheduler scheduler = record_arg(rdram, ctx);
    const bool native = velm_native_in_native_retrace();
    if (!native) {
        scheduler.retrace_count = scheduler.retrace_count + 1;
    }
    {
        const GuestStackFrame frame{ctx, 4};
        const std::uint32_t task = frame.local(0);
        while (receive_scheduler_message(rdram, ctx, scheduler.command_queue(), task, osemu::kOsMesgNoBlock) == 0) {
            GuestCall{rdram, ctx}
                .arg(scheduler.address())
                .arg(GuestMemory{rdram}.u32(task))
                .call(velm_scheduler_append_task);
        }
    }
    if (scheduler.audio_pending != 0 && scheduler.rsp_task != 0) {
        GuestCall{rdram, ctx}.arg(scheduler.address()).call(velm_scheduler_yield);
    } else {
        select_and_exec(rdram, ctx, scheduler);
    }
    if (!native) {
        send_to_clients(rdram, ctx, scheduler, scheduler.address());
    }
}

void velm_scheduler_on_rsp_done(std::uint8_t* rdram, guest_context* ctx) {
    const velm_scheduler scheduler = record_arg(rdram, ctx);
    const std::uint32_t task = scheduler.rsp_task;
    scheduler.rsp_task = 0;
    // A done event without a task (none can come from the runtime) only frees the unit.
    if (task != 0) {
        const velm_sc_task t{rdram, task};
        t.state = t.state & ~kNeedsRsp;
        complete(rdram, ctx, scheduler, task);
        if (t.os_task.type == osemu::kTaskTypeGraphics) {
            t.rsp_busy = t.rsp_busy + (GuestCall{rdram, ctx}.call_os<clock_count_runtime>().v0() - t.rsp_started);
        }
        native_after_unit_done(rdram, ctx, task);
    }
    select_and_exec(rdram, ctx, scheduler);
}

void velm_scheduler_on_rdp_done(std::uint8_t* rdram, guest_context* ctx) {
    const velm_scheduler scheduler = record_arg(rdram, ctx);
    const std::uint32_t task = scheduler.rdp_task;
    scheduler.rdp_task = 0;
    if (task != 0) {
        const velm_sc_task t{rdram, task};
        t.state = t.state & ~kNeedsRdp;
        complete(rdram, ctx, scheduler, task);
        t.total_time = GuestCall{rdram, ctx}.call_os<clock_count_runtime>().v0() - t.first_started;
        native_after_unit_done(rdram, ctx, task);
    }
    select_and_exec(rdram, ctx, scheduler);
}

void velm_scheduler_select(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_scheduler scheduler = record_arg(rdram, ctx);
    const std::uint32_t chosen_rsp = args.u32(1);
    const std::uint32_t chosen_rdp = args.u32(2);
    const std::uint32_t avail = args.u32(3);
    std::uint32_t left = avail;
    const std::uint32_t graphics = scheduler.first_graphics;
    const std::uint32_t audio = scheduler.first_audio;

    if (scheduler.audio_pending != 0 && (left & kRspFree) != 0) {
        if (graphics != 0 && (velm_sc_task{mem, graphics}.flags & kTakesRspBeforeAudio) != 0) {
            mem.set_u32(chosen_rsp, graphics);
        } else {
            mem.set_u32(chosen_rsp, audio);
            scheduler.audio_pending = 0;
            scheduler.first_audio = velm_sc_task{mem, audio}.next;
        }
        left &= ~kRspFree;
    } else if (GuestCall{rdram, ctx}.arg(graphics).call(velm_scheduler_task_ready).v0() != 0) {
        const velm_sc_task task{mem, graphics};
        switch (task.flags & kTaskClassMask) {
            case 3:
                if ((task.state & kYielded) != 0) {
                    if ((left & kRspFree) != 0) {
                        mem.set_u32(chosen_rsp, graphics);
                        left &= ~kRspFree;
                        if ((task.state & kNeedsRdp) != 0) {
                            mem.set_u32(chosen_rdp, graphics);
                            left &= ~kRdpFree;
                        }
                        scheduler.first_graphics = task.next;
                    }
                } else if (left == (kRspFree | kRdpFree)) {
                    mem.set_u32(chosen_rsp, graphics);
                    mem.set_u32(chosen_rdp, graphics);
                    left = 0;
                    scheduler.first_graphics = task.next;
                }
                break;
            case 2:
            case 6:
            case 7:
                if ((task.state & kNeedsRsp) != 0) {
                    // The RSP is taken from the units left, or the chosen task would never be started.
                    if ((left & kRspFree) != 0) {
                        mem.set_u32(chosen_rsp, graphics);
                        left &= ~kRspFree;
                    }
                } else if ((task.state & kNeedsRdp) != 0 && (left & kRdpFree) != 0) {
                    mem.set_u32(chosen_rdp, graphics);
                    left &= ~kRdpFree;
                    scheduler.first_graphics = task.next;
                }
                break;
            default:
                break;
        }
    }
    if (left != avail) {
        left = GuestCall{rdram, ctx}
                   .arg(scheduler.address())
                   .arg(chosen_rsp)
                   .arg(chosen_rdp)
                   .arg(left)
                   .call(velm_scheduler_select)
                   .v0();
    }
    guest_return(ctx, left);
}

void velm_scheduler_exec(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_scheduler scheduler = record_arg(rdram, ctx);
    const std::uint32_t rsp = args.u32(1);
    const std::uint32_t rdp = args.u32(2);
    if (rsp != 0) {
        const velm_sc_task task{mem, rsp};
        if (task.os_task.type == osemu::kTaskTypeGraphics) {
            if ((task.state & kYieldAsked) == 0) {
                task.rsp_busy = 0;
                task.first_started = GuestCall{rdram, ctx}.call_os<clock_count_runtime>().v0();
            }
            task.rsp_started = GuestCall{rdram, ctx}.call_os<clock_count_runtime>().v0();
        }
        task.state = task.state & ~(kYieldAsked | kYielded);
        GuestCall{rdram, ctx}.arg(task.os_task.address()).call_os<sp_task_start_runtime>();
        scheduler.rsp_task = rsp;
        if (rsp == rdp) {
            scheduler.rdp_task = rdp;
        }
    }
    if (rdp != 0 && rdp != rsp) {
        const velm_sc_task task{mem, rdp};
        GuestCall{rdram, ctx}
            .arg(task.os_task.output_buff)
            .arg64(mem.u64(task.os_task.output_buff_size))
            .call(rdp_set_buffer_runtime);
        mem.set_u32(kRdpOnlyStarted, 1);
        mem.set_u32(kRdpOnlyCleared, 0);
        scheduler.rdp_task = rdp;
    }
}

// A natively submitted task may start at once; the game's own wait for the swap to be shown.
void velm_scheduler_task_ready(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t task = GuestArgs{rdram, ctx}.u32(0);
    if (velm_native_task_is_native(task)) {
        guest_return(ctx, task);
        return;
    }
    if (task == 0) {
        guest_return(ctx, 0);
        return;
    }
    const std::uint32_t current = GuestCall{rdram, ctx}.call_os<vi_get_current_framebuffer_runtime>().v0();
    const std::uint32_t next = GuestCall{rdram, ctx}.call_os<vi_get_next_framebuffer_runtime>().v0();
    guest_return(ctx, current == next ? task : 0);
}

void velm_scheduler_task_complete(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    const velm_sc_task task{mem, GuestArgs{rdram, ctx}.u32(1)};
    if ((task.state & (kNeedsRsp | kNeedsRdp)) != 0) {
        guest_return(ctx, 0);
        return;
    }
    send(rdram, ctx, task.reply_queue, task.reply_message, osemu::kOsMesgBlock);
    if (task.os_task.type == osemu::kTaskTypeGraphics && (task.flags & kSwapFramebuffer) == kSwapFramebuffer) {
        if (mem.u32(kFirstFrameFlag) != 0) {
            GuestCall{rdram, ctx}.arg(0u).call_os<vi_blank_runtime>();
            mem.set_u32(kFirstFrameFlag, 0);
        }
        GuestCall{rdram, ctx}.arg(task.framebuffer).call_os<vi_swap_buffer_runtime>();
    }
    guest_return(ctx, 1);
}

void velm_scheduler_append_task(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const GuestMemory mem{rdram};
    const velm_scheduler scheduler = record_arg(rdram, ctx);
    const velm_sc_task task{mem, args.u32(1)};
    if (task.os_task.type == osemu::kTaskTypeAudio) {
        append_to(scheduler.first_audio, scheduler.last_audio, task.address(), mem);
        scheduler.audio_pending = 1;
    } else {
        append_to(scheduler.first_graphics, scheduler.last_graphics, task.address(), mem);
    }
    task.next = 0;
    task.state = task.flags & (kNeedsRsp | kNeedsRdp);
}

void velm_scheduler_yield(std::uint8_t* rdram, guest_context* ctx) {
    const velm_scheduler scheduler = record_arg(rdram, ctx);
    if (scheduler.rsp_task == 0) {
        return;
    }
    const velm_sc_task task{rdram, scheduler.rsp_task};
    if (task.os_task.type == osemu::kTaskTypeGraphics) {
        task.state = task.state | kYieldAsked;
    }
}
