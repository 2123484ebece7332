// The main step and the frame build. The display list of a frame goes where the draw-distance
// storage puts it (the bank's own display-list area without it); the task names that place.
#include "game/section00/frame_build.h"

#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/display_list.h"
#include "game/section00/frame_bank.h"
#include "game/section00/frame_begin.h"
#include "game/section00/frame_services.h"
#include "game/section00/hook_sites.h"
#include "game/section00/process_slots.h"
#include "game/section00/rumble.h"
#include "game/section00/scheduler.h"
#include "game/section00/screen_fade.h"
#include "game/section00/service_wrappers.h"
#include "game/section00/voice_manager.h"
#include "osemu/message_queue.h"
#include "osemu/os_records.h"
#include "runtime/guest_call.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/frame_build.h"
#include "runtime/native_hooks/models.h"
#include "runtime/os_calls.h"
#include "runtime/overlays.h"
#include "runtime/sections.h"

#include <array>

using namespace game::section00;

namespace {

// The graphics task's fixed parts.
constexpr std::uint32_t kMicrocodeTable = 0x8006FAA8;
constexpr std::uint32_t kMicrocodeEntrySize = 8;
constexpr std::uint32_t kBootMicrocode = kRspBootMicrocode;
constexpr std::uint32_t kBootMicrocodeSize = 0xD0;
constexpr std::uint32_t kMicrocodeSize = 4096;
constexpr std::uint32_t kMicrocodeDataSize = 2048;
constexpr std::uint32_t kDramStack = 0x80171160;
constexpr std::uint32_t kDramStackSize = 1024;
constexpr std::uint32_t kOutputBuffer = 0x800FECB0;
constexpr std::uint32_t kOutputSizeWord = 0x8010D710;
constexpr std::uint32_t kYieldBuffer = 0x8010D710;
constexpr std::uint32_t kYieldBufferSize = 0xC00;
constexpr std::uint32_t kTaskFlags = 6;
constexpr std::uint32_t kSchedulerFlags = 0x63;  // RSP and RDP, class 3, swap when done
constexpr std::uint32_t kReplyWithDone = 0x40;

void game_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    mem.set_u32(kRetracesSinceStep, 0);
    mem.set_u32(kDrawnFlag, 0);
    GuestCall{rdram, ctx}.call(velm_time_mark_step);
    GuestCall{rdram, ctx}.call(velm_pad_edges);
    GuestCall{rdram, ctx}.call(velm_pad_latch);
    velm_native_model_animation_hook(rdram, ctx, site::kStepStartSite);
    if (mem.u32(kUpdatePassSwitch) != 0) {
        GuestCall{rdram, ctx}.arg(static_cast<std::uint32_t>(kUpdatePass)).call(velm_process_run_pass);
        mem.set_u32(kGameStepsRun, mem.u32(kGameStepsRun) + 1);
    }
    if (!velm_native_fade_step_suppressed()) {
        GuestCall{rdram, ctx}.call(velm_fade_step);
    }
    GuestCall{rdram, ctx}.call(velm_rumble_tick);
    GuestCall{rdram, ctx}.call(velm_voice_tick);
    GuestCall{rdram, ctx}.call(velm_sound_update);
    GuestCall{rdram, ctx}.call(velm_time_step_duration);
}

}  // namespace

void velm_main_step(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_pad_read);
    GuestCall{rdram, ctx}.call(velm_pad_accumulate);
    if (mem.u32(kRetracesSinceStep) >= mem.u32(kRetracesPerStep)) {
        game_step(rdram, ctx);
    }
    const std::uint32_t first_step = mem.u32(kFirstStepCounter);
    if (first_step != 0) {
        mem.set_u32(kFirstStepCounter, first_step == 1 ? 0 : first_step + 1);
    }
}

void velm_frame_build(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t bank = GuestArgs{rdram, ctx}.u32(0);
    const GuestMemory mem{rdram};
    velm_native_function_entry_hook(rdram, ctx, fn::velm_frame_build, kRomAddress);
    GuestCall{rdram, ctx}.call(velm_time_mark_build);
    mem.set_u32(kCurrentBank, bank);
    mem.set_u32(kCurrentWorkArea, velm_frame_bank{mem, bank}.work_area());
    // The bank's own display-list area, unless the draw-distance storage puts the list elsewhere.
    mem.set_u32(kDisplayListPointer, velm_frame_bank{mem, bank}.display_list());
    velm_native_distance_begin_display_list(rdram, ctx);
    GuestCall{rdram, ctx}.call(velm_frame_begin_display_list);
    for (const std::uint32_t word : kPerFrameWords) {
        mem.set_u32(word, 0);
    }
    // The first two frames after the loop starts are drawn without the draw pass.
    const std::uint32_t delay = mem.u32(kDrawPassDelay);
    if (delay != 0) {
        mem.set_u32(kDrawPassDelay, delay == 2 ? 0 : delay + 1);
    } else if (mem.u32(kDrawPassSwitch) != 0) {
        GuestCall{rdram, ctx}.arg(static_cast<std::uint32_t>(kDrawPass)).call(velm_process_run_pass);
    }
    GuestCall{rdram, ctx}.call(velm_fade_draw);
    GuestCall{rdram, ctx}.call(velm_draw_previous_frame);
    dl_append(mem, gbi::kFullSync, 0);
    dl_append(mem, gbi::kEndDisplayList, 0);

    NativeHookSite site{ctx};
    site.a0 = bank;
    site.a1 = 0u - velm_frame_bank::kDisplayListOffset;
    velm_native_distance_display_list_offset(rdram, ctx);
    const std::uint32_t offset = site.a1;
    const std::uint32_t commands =
        static_cast<std::uint32_t>(static_cast<std::int32_t>(mem.u32(kDisplayListPointer) + offset - bank) >> 3);
    if (commands > mem.u32(kLongestDisplayList)) {
        mem.set_u32(kLongestDisplayList, commands);
    }
    velm_native_distance_patch_display_list(rdram);
    GuestCall{rdram, ctx}.arg(0u).arg(kReplyWithDone).call(velm_gfx_task_send);
}

void velm_gfx_task_send(std::uint8_t* rdram, guest_context* ctx) {
    const GuestArgs args{rdram, ctx};
    const std::uint32_t microcode = args.u32(0);
    const std::uint32_t flags = args.u32(1);
    const GuestMemory mem{rdram};
    velm_native_function_entry_hook(rdram, ctx, fn::velm_gfx_task_send, kRomAddress);
    const std::uint32_t bank = mem.u32(kCurrentBank);

    NativeHookSite site{ctx};
    site.a2 = mem.u32(kCurrentWorkArea);
    site.a3 = velm_frame_bank::kWorkAreaSize;
    velm_native_distance_end_display_list(rdram, ctx);
    const std::uint32_t start = site.a2 + site.a3;
    const std::uint32_t end = mem.u32(kDisplayListPointer);

    const velm_sc_task task{mem, bank};
    task.os_task.type = osemu::kTaskTypeGraphics;
    task.os_task.flags = kTaskFlags;
    task.os_task.ucode_boot = kBootMicrocode;
    task.os_task.ucode_boot_size = kBootMicrocodeSize;
    task.os_task.ucode = mem.u32(kMicrocodeTable + kMicrocodeEntrySize * microcode);
    task.os_task.ucode_size = kMicrocodeSize;
    task.os_task.ucode_data = mem.u32(kMicrocodeTable + kMicrocodeEntrySize * microcode + 4);
    task.os_task.ucode_data_size = kMicrocodeDataSize;
    task.os_task.dram_stack = kDramStack;
    task.os_task.dram_stack_size = kDramStackSize;
    task.os_task.output_buff = kOutputBuffer;
    task.os_task.output_buff_size = kOutputSizeWord;
    task.os_task.data_ptr = start;
    task.os_task.data_size = (end - start) & ~(kCommandBytes - 1);
    task.os_task.yield_data_ptr = kYieldBuffer;
    task.os_task.yield_data_size = kYieldBufferSize;
    task.flags = kSchedulerFlags;
    task.next = 0;
    task.reply_queue = kGameLoopQueue;
    const velm_frame_bank frame{mem, bank};
    task.reply_message = (flags & kReplyWithDone) != 0 ? frame.done_message() : frame.pre_nmi_message();

    velm_native_light_snapshot(rdram, bank);
    const std::uint32_t framebuffer = frame.framebuffer;
    site.t0 = bank;
    velm_native_mark_bank_owned(rdram, ctx);
    site.v0 = framebuffer;
    velm_native_record_gfx_task(rdram, ctx);
    task.framebuffer = framebuffer;

    site.v0 = GuestCall{rdram, ctx}
                  .arg(mem.u32(kSchedulerCommandQueueWord))
                  .arg(bank)
                  .arg(osemu::kOsMesgBlock)
                  .call_os<message_send_runtime>()
                  .v0();
    velm_native_post_scheduler_wake(rdram, ctx);
}
