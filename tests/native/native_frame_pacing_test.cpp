// A scene with a native program row at 144 frames per second over the game's 30 Hz ticks: the
// producer's wakes (played here step by step on the test's clock), the game loop's wake handling,
// the session's frame build with the game's frame publication, the scheduler's retirement and the
// Gfx Thread's present. Each game tick presents 4 or 5 native frames, as the frame clock's grid
// says; with the setting Original the game stays on its own road.
#include "native_session_fixture.h"

#include "native/native_hooks_internal.h"
#include "native/present_registry.h"

#include "game/section00/frame_bank.h"
#include "game/section00/frame_build.h"
#include "game/section00/scheduler.h"
#include "runtime/native_hook_site.h"
#include "runtime/native_hooks/frame_build.h"

#include <map>

namespace {

using namespace native_session_test;

constexpr std::int64_t kPollStep = 10'000;

std::vector<std::int64_t>* g_presented = nullptr;

bool record_present(std::uint32_t, std::uint32_t, std::uint64_t) {
    g_presented->push_back(g_now.load());
    return true;
}

class NativeFramePacing : public NativeSessionFixture {
protected:
    void SetUp() override {
        NativeSessionFixture::SetUp();
        g_presented = &presented_;
        native_install_presentation_services(
            {test_now, count_loop_wake, count_scheduler_wake, record_present, no_posts, nullptr, nullptr});
        install_native_session_hooks();
        // The game's frame build: its publication fills the bank's task and sends it.
        test_support::add_guest_function(s0::fn::velm_frame_build, [](std::uint8_t* rdram, guest_context* ctx) {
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
            site.v0 = bank == s0::frame_bank(0) ? 0x803B5000 : 0x803DA800;
            velm_native_record_gfx_task(rdram, ctx);
            site.v0 = 0;
            m.set_u32(s0::kSchedulerCommandQueueWord, s0::velm_scheduler{m, s0::kScheduler}.command_queue());
            velm_native_post_scheduler_wake(rdram, ctx);
        });
    }
    void TearDown() override {
        g_presented = nullptr;
        NativeSessionFixture::TearDown();
    }

    // One step of the test's clock: the producer's wake when due, the game loop's handling of it,
    // then the retirement, the task's reply and the Gfx Thread's present of every built bank.
    void poll() {
        advance(kPollStep);
        native_scheduler_produce_wake(native_scheduler(), g_now, count_loop_wake);
        native_scheduler_handle_wake(rdram(), &ctx_, g_now);
        for (std::uint32_t bank = 0; bank < 2; ++bank) {
            const std::uint32_t task = s0::frame_bank(bank);
            if (const std::optional<NativePresentRequest> request = native_present_registry().take_request(task)) {
                ASSERT_TRUE(
                    native_presentation_services().present(bank, request->framebuffer, request->claim.ticket.serial));
                native_present_registry().guest_complete(request->reply);
                mem().set_u32(s0::kFramesInFlight, mem().u32(s0::kFramesInFlight) - 1);
                native_present_registry().host_complete(bank, request->claim.ticket.serial);
            }
        }
    }

    std::vector<std::int64_t> presented_;
};

TEST_F(NativeFramePacing, At144HzEveryGameTickOf30HzPresentsFourOrFiveFrames) {
    begin();
    ASSERT_EQ(native_session().state, kRunning);
    const std::int64_t origin = g_now;
    // One second of 30 ticks; the frame on its last instant belongs to the next tick.
    const std::int64_t end = origin + 1'000'000'000;
    while (g_now + kPollStep < end) {
        poll();
    }
    EXPECT_EQ(presented_.size(), 143u);
    std::map<std::int64_t, int> per_tick;
    for (const std::int64_t t : presented_) {
        ++per_tick[(t - origin) * 30 / 1'000'000'000];
    }
    EXPECT_EQ(per_tick.size(), 30u);
    for (const auto& [tick, frames] : per_tick) {
        EXPECT_TRUE(frames == 4 || frames == 5) << "tick " << tick << ": " << frames << " frames";
    }
}

TEST_F(NativeFramePacing, WithTheSettingOriginalTheGameStaysOnItsOwnRoad) {
    apply_frame_rate_setting(0, 144);
    mem().set_u32(s0::kRetracesSinceStep, 0);
    EXPECT_FALSE(velm_native_after_main_step(rdram(), &ctx_)) << "the original frame build runs";
    EXPECT_FALSE(velm_native_skip_retrace(rdram(), &ctx_));
    for (int i = 0; i < 1000; ++i) {
        poll();
    }
    EXPECT_TRUE(presented_.empty());
    EXPECT_EQ(g_loop_wakes.load(), 0);
    EXPECT_FALSE(native_presentation_pending());
}

}  // namespace
