// A scene with a native program row at 144 frames per second over the game's 30 Hz ticks: the
// producer's wakes (played here step by step on the test's clock), the game loop's wake handling,
// the session's frame build with the game's frame publication, the scheduler's retirement and the
// Gfx Thread's present. Each game tick presents 4 or 5 native frames, as the frame clock's grid
// says; with the setting Original the game stays on its own road.
#include "frame_build_stand_in.h"
#include "native_session_fixture.h"

#include "native/present_registry.h"

#include "game/section00/frame_bank.h"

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
        install_session_hooks();
        install_frame_build_stand_in();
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
        present_built_banks(mem());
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
