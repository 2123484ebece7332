#pragma once
// The game's frame build as a native frame reaches it: its publication fills the bank's task for
// the game loop's reply, records the graphics task with the bank's framebuffer and hands it to the
// game's scheduler.
#include "native/native_hooks_internal.h"
#include "native/present_registry.h"
#include "native/presentation_services.h"

#include "game/section00/addresses.h"
#include "game/section00/frame_bank.h"
#include "game/section00/frame_build.h"
#include "game/section00/scheduler.h"
#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/frame_build.h"
#include "test_support/guest_functions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace native_session_test {

inline constexpr std::uint32_t kBankFramebuffers[2] = {0x803B5000, 0x803DA800};

// `published` hands the bank's task to the game's scheduler, before its wake.
inline void install_frame_build_stand_in(std::function<void(std::uint32_t task)> published = {}) {
    namespace s0 = game::section00;
    test_support::add_guest_function(
        s0::fn::velm_frame_build, [published = std::move(published)](std::uint8_t* rdram, guest_context* ctx) {
            const GuestMemory m{rdram};
            const std::uint32_t bank = static_cast<std::uint32_t>(ctx->r[reg::a0]);
            const s0::velm_sc_task task{m, bank};
            task.os_task.type = 1;
            task.flags = 0x63;
            task.reply_queue = s0::kGameLoopQueue;
            task.reply_message = bank + s0::velm_frame_bank::kDoneMessageOffset;
            s0::velm_frame_bank{m, bank}.done_message_type = s0::kTaskDoneType;
            NativeHookSite site{ctx};
            site.t0 = bank;
            site.v0 = kBankFramebuffers[bank == s0::frame_bank(0) ? 0 : 1];
            velm_native_record_gfx_task(rdram, ctx);
            site.v0 = 0;
            m.set_u32(s0::kSchedulerCommandQueueWord, s0::velm_scheduler{m, s0::kScheduler}.command_queue());
            if (published) {
                published(bank);
            }
            velm_native_post_scheduler_wake(rdram, ctx);
        });
}

// The Gfx Thread's side of every bank a native frame was built into: its present, the task's reply
// to the game loop and the bank's retirement.
inline void present_built_banks(const GuestMemory& mem) {
    namespace s0 = game::section00;
    using namespace velm::native_session;
    for (std::uint32_t bank = 0; bank < 2; ++bank) {
        if (const std::optional<NativePresentRequest> request =
                native_present_registry().take_request(s0::frame_bank(bank))) {
            EXPECT_TRUE(
                native_presentation_services().present(bank, request->framebuffer, request->claim.ticket.serial));
            native_present_registry().guest_complete(request->reply);
            mem.set_u32(s0::kFramesInFlight, mem.u32(s0::kFramesInFlight) - 1);
            native_present_registry().host_complete(bank, request->claim.ticket.serial);
        }
    }
}

}  // namespace native_session_test
