#pragma once
// The game's scheduler: its own thread files the audio and graphics tasks sent to its command
// queue, starts them on the RSP and the RDP (audio first), swaps the framebuffer when a graphics
// task asks for it, and sends a retrace message to its clients at every retrace.

#include "game/function_table.h"
#include "osemu/os_records.h"
#include "runtime/guest_record.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_SCHEDULER(F, ALIAS)                                                             \
    /* a0 record, a1 stack top, a2 priority, a3 video mode index, sp+16 retrace interval in fields. */ \
    F(velm_scheduler_create, 0x80026670, 0x148)                                                        \
    /* a0 record, a1 client record, a2 the client's queue. */                                          \
    F(velm_scheduler_add_client, 0x800267B8, 0xE8)                                                     \
    /* a0 record -> v0 its command queue. */                                                           \
    F(velm_scheduler_get_cmd_queue, 0x800268A0, 0x8)                                                   \
    F(velm_scheduler_thread, 0x800268A8, 0x180)                                                        \
    F(velm_scheduler_on_retrace, 0x80026A28, 0x100)                                                    \
    F(velm_scheduler_on_rsp_done, 0x80026B28, 0x11C)                                                   \
    F(velm_scheduler_on_rdp_done, 0x80026C44, 0xA8)                                                    \
    /* a0 record, a1 -> chosen RSP task, a2 -> chosen RDP task, a3 free units -> v0 units left. */     \
    F(velm_scheduler_select, 0x80026F64, 0x1EC)                                                        \
    /* a0 record, a1 RSP task or 0, a2 RDP task or 0. */                                               \
    F(velm_scheduler_exec, 0x80026E24, 0x108)                                                          \
    /* a0 task -> v0 the task when it may start, else 0. */                                            \
    F(velm_scheduler_task_ready, 0x80026CEC, 0x54)                                                     \
    /* a0 record, a1 task -> v0 1 when it needed no unit any more (its reply is sent), else 0. */      \
    F(velm_scheduler_task_complete, 0x80026D40, 0x8C)                                                  \
    F(velm_scheduler_append_task, 0x80026DCC, 0x58)                                                    \
    F(velm_scheduler_yield, 0x80026F2C, 0x38)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_SCHEDULER)

namespace game::section00 {

struct velm_scheduler : GuestRecord {
    using GuestRecord::GuestRecord;
    static constexpr std::uint32_t kSize = 648;
    GuestField<std::int16_t> retrace_message_type{this, 0x00};
    GuestField<std::int16_t> pre_nmi_message_type{this, 0x20};
    std::uint32_t pre_nmi_message() const { return address() + 0x20; }
    std::uint32_t interrupt_queue() const { return address() + 0x40; }
    std::uint32_t interrupt_buffer() const { return address() + 0x58; }
    std::uint32_t command_queue() const { return address() + 0x78; }
    std::uint32_t command_buffer() const { return address() + 0x90; }
    std::uint32_t thread() const { return address() + 0xB0; }
    GuestField<std::uint32_t> first_client{this, 0x260};
    GuestField<std::uint32_t> first_audio{this, 0x264};
    GuestField<std::uint32_t> first_graphics{this, 0x268};
    GuestField<std::uint32_t> last_audio{this, 0x26C};
    GuestField<std::uint32_t> last_graphics{this, 0x270};
    GuestField<std::uint32_t> rsp_task{this, 0x274};
    GuestField<std::uint32_t> rdp_task{this, 0x278};
    GuestField<std::uint32_t> retrace_count{this, 0x27C};
    GuestField<std::uint32_t> audio_pending{this, 0x280};
};

struct velm_scheduler_client : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> next{this, 0};
    GuestField<std::uint32_t> queue{this, 4};
};

struct velm_sc_task : GuestRecord {
    using GuestRecord::GuestRecord;
    GuestField<std::uint32_t> next{this, 0x00};
    GuestField<std::uint32_t> state{this, 0x04};
    GuestField<std::uint32_t> flags{this, 0x08};
    GuestField<std::uint32_t> framebuffer{this, 0x0C};
    const osemu::velm_os_task os_task{memory(), address() + 0x10};
    GuestField<std::uint32_t> reply_queue{this, 0x50};
    GuestField<std::uint32_t> reply_message{this, 0x54};
    GuestField<std::uint32_t> rsp_busy{this, 0x58};
    GuestField<std::uint32_t> rsp_started{this, 0x5C};
    GuestField<std::uint32_t> total_time{this, 0x60};
    GuestField<std::uint32_t> first_started{this, 0x64};
};

// Task state and flag bits.
enum SchedulerTaskBits : std::uint32_t {
    kNeedsRdp = 0x01,
    kNeedsRsp = 0x02,
    kTaskClassMask = 0x07,
    kTakesRspBeforeAudio = 0x10,
    kYieldAsked = 0x10,
    kYielded = 0x20,
    kSwapFramebuffer = 0x20 | 0x40,
};

// Units free for the selection.
enum SchedulerUnits : std::uint32_t { kRdpFree = 1, kRspFree = 2 };

// Messages on the interrupt queue.
constexpr std::uint32_t kRetraceMessage = 666;
constexpr std::uint32_t kRspDoneMessage = 667;
constexpr std::uint32_t kRdpDoneMessage = 668;
constexpr std::uint32_t kPreNmiMessage = 669;

// Message record types the clients read.
constexpr std::int16_t kRetraceType = 1;
constexpr std::int16_t kTaskDoneType = 2;
constexpr std::int16_t kPreNmiType = 4;

}  // namespace game::section00
