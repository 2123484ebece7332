// A moving object as the frames show it: one clock drives the game's ticks (every second 60 Hz
// retrace) and the 144 Hz frames alike, on the synthetic world with the real hooks installed. The
// frames are counted against the ticks the world ran; at each game tick the position the frame
// shows is the game's own value, bit for bit, and between ticks it is the game's step at the share
// of a tick the clock has reached since, so the frames move monotonically and evenly in time.
#include "world_on_one_clock.h"

#include "test_support/presented_paths.h"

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

// An object that stops where it touches the player, as its routine does on the contact its tick
// finds before anything moves: between the tick that brings it within reach and the next, the game
// holds it, and so must every frame. Slices that kept the tick before's contacts would walk it on
// past the game's next value; a tick that found its contacts on the positions the frames left
// (the whole step on) would stop it a tick early, off the game's own path.
class StoppedByAContact : public PresentedMotion {
protected:
    static constexpr float kPlayerX = 3010.0f;
    static constexpr int kTicks = 14;

    StoppedByAContact() {
        const GuestMemory mem = ram.mem();
        mem.set_f32(pool_record(1) + 0x9C, kPlayerX);
        const s3::velm_object_work work{mem, mem.u32(object_ + 0x98)};
        work.hit_flash = 1;
        work.contact_slot = s3::kNoContact;
        test_support::add_guest_function(SyntheticWorld::kCommonRoutine, [](std::uint8_t* rdram, guest_context* c) {
            SyntheticWorld::common_routine(rdram, c);
            const s3::velm_object_work w{GuestMemory{rdram}, GuestMemory{rdram}.u32(s3::kCurrentWork)};
            if (w.contact_slot != s3::kNoContact) {
                w.velocity_x = 0.0f;
            }
        });
    }
};

TEST_F(StoppedByAContact, FramesHoldWhereTheTicksContactStopsTheObject) {
    ram.mem().set_f32(object_ + 0x9C, kStartX);
    clock() = kStart;
    begin(2, kStart);
    test_support::PresentedPaths paths{{{object_ + 0x9C}}};
    std::vector<std::vector<std::uint32_t>> game{{bits(kStartX)}};
    // The game's own path: 0.7 a tick until the tick that starts within reach, then held.
    std::vector<float> expected{kStartX};
    bool touching = false;
    std::int64_t frame = 0;
    for (std::int64_t retrace = 1; static_cast<int>(game.size()) <= kTicks; ++retrace) {
        const std::int64_t retrace_time = at(retrace, kRetraceHz);
        for (; at(frame, kFrameHz) < retrace_time; ++frame) {
            ASSERT_TRUE(present(at(frame, kFrameHz))) << "frame " << frame;
            paths.frame(game.size() - 1, {bits(x())});
        }
        if (retrace % 2 != 0) {
            continue;
        }
        clock() = retrace_time;
        world.world_main_update(ram.rdram(), &ctx);
        touching = touching || kPlayerX - expected.back() <= SyntheticWorld::kTouchReach;
        expected.push_back(touching ? expected.back() : expected.back() + kVelocityX);
        game.push_back({bits(x())});
        ASSERT_EQ(game.back()[0], bits(expected.back())) << "game tick " << game.size() - 1;
    }
    ASSERT_TRUE(touching) << "the object never came within reach";
    test_support::PresentedFaults faults;
    const test_support::PathCounts counts = paths.judge(game, faults);
    EXPECT_GT(counts.moving, 5);
    EXPECT_EQ(counts.off_path, 0);
    EXPECT_EQ(counts.frozen, 0);
    for (const std::string& line : faults.between_ticks) {
        ADD_FAILURE() << line;
    }
    EXPECT_EQ(log_lines(), std::vector<std::string>{});
}

}  // namespace presented_motion_test
}  // namespace preview_test
