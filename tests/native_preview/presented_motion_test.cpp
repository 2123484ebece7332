// A moving object as the frames show it: one clock drives the game's ticks (every second 60 Hz
// retrace) and the 144 Hz frames alike, on the synthetic world with the real hooks installed. The
// frames are counted against the ticks the world ran; at each game tick the position the frame
// shows is the game's own value, bit for bit, and between ticks it is the game's step at the share
// of a tick the clock has reached since, so the frames move monotonically and evenly in time.
#include "world_on_one_clock.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace preview_test {
namespace presented_motion_test {

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

class PresentedMotion : public WorldOnOneClock {
protected:
    static constexpr std::int64_t kFrameHz = 144;
    static constexpr std::int64_t kRetraceHz = 60;
    static constexpr int kTicks = 90;
    // Far enough out, and a step inexact enough, that a sum of the slices' shares rounds apart
    // from the game's one step.
    static constexpr float kStartX = 3000.3f;
    static constexpr float kVelocityX = 0.7f;

    PresentedMotion() {
        // A world object of kind 2, which the preview drives, moving along x.
        object_ = make_object(17, 2, SyntheticWorld::kCommonRoutine);
        s3::velm_object_work{ram.mem(), ram.mem().u32(object_ + 0x98)}.velocity_x = kVelocityX;
    }
    static std::int64_t at(std::int64_t index, std::int64_t hz) { return kStart + index * kSecond / hz; }
    float x() const { return ram.mem().f32(object_ + 0x9C); }
    // The frames from the first retrace on, `phase` later, against the game's ticks.
    void run(std::int64_t phase);

    std::uint32_t object_ = 0;
};

// The frames begin on a retrace, so that every fifth game tick falls on one, or between two; the
// preview begins at the first frame.
TEST_F(PresentedMotion, FramesShowTheGamesValueAtItsTicksAndItsStepInBetween) {
    for (const std::int64_t phase : {std::int64_t{0}, std::int64_t{2'500'000}}) {
        SCOPED_TRACE(phase == 0 ? "frames on the retraces" : "frames between the retraces");
        run(phase);
    }
}

void PresentedMotion::run(std::int64_t phase) {
    const std::int64_t start = kStart + phase;
    ram.mem().set_f32(object_ + 0x9C, kStartX);
    clock() = start;
    begin(2, start);
    float game_x = kStartX;  // the game's own value, a step of 0.7 a tick
    std::int64_t tick_time = start;
    int tick = 0;
    std::vector<int> frames_per_tick(kTicks + 1, 0);
    float shown_before = kStartX;
    std::int64_t frame = 0;
    const auto show = [&](std::int64_t time) {
        ASSERT_TRUE(present(time)) << "frame " << frame;
        ++frames_per_tick[tick];
        // The game's step from its value at the last tick, at the share of a tick the clock has
        // reached since (at most one), as the slice hooks round it: even in time.
        const std::uint64_t since =
            std::min<std::uint64_t>(60 * static_cast<std::uint64_t>(time - tick_time), kTwoFieldTick);
        const auto share = static_cast<double>(since) / static_cast<double>(kTwoFieldTick);
        const float expected = game_x + static_cast<float>(static_cast<double>(kVelocityX) * share);
        EXPECT_EQ(bits(x()), bits(expected)) << "frame " << frame << " after game tick " << tick;
        EXPECT_GE(x(), shown_before) << "frame " << frame;
        shown_before = x();
        ++frame;
    };
    for (std::int64_t retrace = 1; tick < kTicks; ++retrace) {
        const std::int64_t retrace_time = at(retrace, kRetraceHz);
        while (phase + at(frame, kFrameHz) < retrace_time) {
            show(phase + at(frame, kFrameHz));
        }
        if (retrace % 2 != 0) {
            continue;
        }
        // The game's tick, every second retrace; a frame at its very instant follows it.
        clock() = tick_time = retrace_time;
        world.world_main_update(ram.rdram(), &ctx);
        game_x = game_x + kVelocityX;
        ++tick;
        ASSERT_EQ(bits(x()), bits(game_x)) << "game tick " << tick;
        if (phase + at(frame, kFrameHz) == retrace_time) {
            show(retrace_time);
            EXPECT_EQ(bits(shown_before), bits(game_x)) << "the frame at game tick " << tick;
        }
    }
    // Four or five frames a tick, as the clock has them, and 24 to every five ticks.
    for (int t = 1; t < kTicks; ++t) {
        EXPECT_TRUE(frames_per_tick[t] == 4 || frames_per_tick[t] == 5) << "game tick " << t;
    }
    for (int t = 0; t + 5 <= kTicks; t += 5) {
        int frames = 0;
        for (int i = t; i < t + 5; ++i) {
            frames += frames_per_tick[i];
        }
        EXPECT_EQ(frames, 24) << "game ticks " << t << " to " << t + 4;
    }
    EXPECT_EQ(log_lines(), std::vector<std::string>{});
}

}  // namespace presented_motion_test
}  // namespace preview_test
