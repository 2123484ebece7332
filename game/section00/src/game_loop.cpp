// The game loop. The game advances on the scheduler's retrace messages, builds at most two frames
// ahead into the two frame banks and counts their replies; a pending mode switch waits for the
// first retrace with no frame in flight.
#include "game/section00/game_loop.h"

#include "game/section00/addresses.h"
#include "game/section00/frame_bank.h"
#include "game/section00/frame_build.h"
#include "game/section00/model_morph.h"
#include "game/section00/process_slots.h"
#include "game/section00/resource_manager.h"
#include "game/section00/scheduler.h"
#include "game/section00/sound_system.h"
#include "osemu/message_queue.h"
#include "runtime/guest_call.h"
#include "runtime/guest_frame.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/game_loop.h"
#include "runtime/os_calls.h"
#include "runtime/sections.h"

using namespace game::section00;

namespace {

constexpr std::uint32_t kStepAtOnce = 9999;
constexpr std::uint32_t kFramesAhead = 2;

void set_start_values(GuestMemory mem) {
    mem.set_u32(kNextBankIndex, 0);
    mem.set_u32(kFramesInFlight, 0);
    mem.set_u32(kHoldFlag, 0);
    mem.set_u32(kDrawnFlag, 0);
    mem.set_u32(kRetracesSinceStep, 0);
    mem.set_u32(kRetracesTotal, 0);
    mem.set_u32(kGameStepsRun, 0);
    mem.set_u32(kDrawPassDelay, 1);
    mem.set_u32(kFirstStepCounter, 1);
}

void receive_game_loop_message(std::uint8_t* rdram, guest_context* ctx, std::uint32_t destination) {
    NativeHookSite site{ctx};
    site.a0 = kGameLoopQueue;
    site.a1 = destination;
    if (!velm_native_deferred_receive(rdram, ctx)) {
        GuestCall{rdram, ctx}
            .arg(kGameLoopQueue)
            .arg(destination)
            .arg(osemu::kOsMesgBlock)
            .call_os<message_receive_runtime>();
    }
}

// The retrace: one game step when it is due, then the switch or the next frame.
void on_retrace(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    GuestCall{rdram, ctx}.call(velm_asset_sweep);
    GuestCall{rdram, ctx}.call(velm_deferred_free_tick);
    if (velm_native_skip_retrace(rdram, ctx)) {
        return;
    }
    if (mem.u32(kHoldFlag) == 0) {
        GuestCall{rdram, ctx}.call(velm_main_step);
    }
    if (velm_native_after_main_step(rdram, ctx)) {
        return;
    }
    const std::uint32_t bank_index = mem.u32(kNextBankIndex);
    if (mem.u32(kPendingSwitch) != kNoSwitch) {
        GuestCall{rdram, ctx}.arg(bank_index).call(velm_mode_switch_step);
        mem.set_u32(kRetracesSinceStep, kStepAtOnce);
        mem.set_u32(kHoldFlag, 0);
        mem.set_u32(kDrawnFlag, 1);
        return;
    }
    if (mem.u32(kFramesInFlight) < kFramesAhead) {
        if (mem.u32(kDrawnFlag) == 1) {
            return;
        }
        GuestCall{rdram, ctx}.arg(frame_bank(bank_index)).call(velm_frame_build);
        mem.set_u32(kHoldFlag, 0);
        mem.set_u32(kDrawnFlag, 1);
        mem.set_u32(kFramesInFlight, mem.u32(kFramesInFlight) + 1);
        mem.set_u32(kNextBankIndex, bank_index ^ 1);
    } else if (mem.u32(kDrawnFlag) == 0) {
        // The game waits for a free bank before it steps again.
        mem.set_u32(kHoldFlag, 1);
    }
}

}  // namespace

void velm_game_loop(std::uint8_t* rdram, guest_context* ctx) {
    const GuestMemory mem{rdram};
    set_start_values(mem);
    // The native hooks read the received word at sp+16.
    const GuestStackFrame frame{ctx, 8};
    const std::uint32_t received = frame.local(0);
    for (;;) {
        velm_native_perform_requested_reset(rdram);
        velm_native_apply_cheats(rdram);
        receive_game_loop_message(rdram, ctx, received);
        velm_native_loop_time(rdram, ctx);
        if (velm_native_frame_build_hook(rdram, ctx)) {
            continue;
        }
        const std::uint32_t message = mem.u32(received);
        // A native wake nothing took up names no message record.
        if (message == osemu::kGameLoopWakeMessage) {
            continue;
        }
        if (!velm_native_pre_nmi_bypass(rdram, ctx) && mem.u32(kPreNmiFlag) == 1) {
            GuestCall{rdram, ctx}.arg(kAllSoundGroups).arg(0u).call(velm_sound_stop_groups);
            continue;
        }
        const std::int16_t type = mem.s16(message);
        if (type == kTaskDoneType) {
            const std::uint32_t in_flight = mem.u32(kFramesInFlight);
            velm_native_task_done(rdram, ctx);
            mem.set_u32(kFramesInFlight, in_flight - 1);
            continue;
        }
        if (type == kRetraceType) {
            on_retrace(rdram, ctx);
        }
    }
}

void velm_mode_switch_step(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t bank_index = GuestArgs{rdram, ctx}.u32(0);
    const GuestMemory mem{rdram};
    if (mem.u32(kFramesInFlight) == 0) {
        if (mem.u32(kPendingSwitch) == kSwitchReleasingScene) {
            GuestCall{rdram, ctx}.call(velm_scene_release_all);
        }
        mem.set_u32(kPendingSwitch, kNoSwitch);
        for (std::uint32_t slot = 0; slot < 2; ++slot) {
            if (process_slots(mem)[slot].state == kProcessHeld) {
                GuestCall{rdram, ctx}.arg(slot).call(velm_process_release);
            }
        }
    }
    if (mem.u32(kFramesInFlight) == 0) {
        // The new mode's first frames start from the last picture shown.
        const std::uint32_t pixels = mem.u32(kScreenWidth) * mem.u32(kScreenHeight);
        const std::uint32_t from = velm_frame_bank{mem, frame_bank(bank_index ^ 1)}.framebuffer;
        const std::uint32_t to = velm_frame_bank{mem, frame_bank(bank_index)}.framebuffer;
        velm_native_fb_copy_begin();
        for (std::uint32_t i = 0; i < pixels; ++i) {
            mem.set_u16(to + 2 * i, mem.u16(from + 2 * i));
        }
    }
    velm_native_fb_copy_end();
}
