// Section 27's figures under the lockstep stand-in: the walk-in's steps, the turn about after the
// play, the heading toward the cursor (kept where the cursor is gone), the throw pose's latch, the
// frames counted to the ninth panel and the results poses' loop frames.
#include "game/section27/figure.h"
#include "game/section00/model_instance.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "section27_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <numbers>

namespace figure_test {

using namespace section27_test;
namespace s0 = game::section00;

std::uint32_t figure_bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class Section27Figure : public Section27Test {
protected:
    static constexpr std::uint32_t kP = 1;
    static constexpr float kLaneX = -150.0f;
    static constexpr std::uint32_t kFigure = s0::objects::record(kP);
    static constexpr std::uint32_t kCursor = s0::objects::record(48 + kP);
    Section27Figure() {
        mem.set_u32(kFigure + 0x94, 1);
        mem.set_f32(kFigure + 0x08, 800.0f);
        mem.set_f32(s27::kLanePositions + 12 * kP, kLaneX);
        mem.set_u32(kCursor + 0x94, 1);
        mem.set_f32(kCursor, kLaneX);
        player(kP).panels_won = 9;
        // A model in part slot 0 with one animation channel of 200 frames.
        mem.set_f32(kChannel + 4, 200.0f);
        const s0::velm_model_instance model{mem, kModel};
        model.channel_table = kChannel;
        model.channel_list = kChannelList;
        model.channel_count = 0;
        mem.set_u32(kFigure + 0x74, kModel);
        mem.set_f64(s0::kRadiansToDegreesDivisor, std::numbers::pi);
    }
    static constexpr std::uint32_t kModel = 0x80440000;
    static constexpr std::uint32_t kChannel = 0x80448000;
    static constexpr std::uint32_t kChannelList = 0x80448100;
    s0::velm_model_instance model() const { return {mem, kModel}; }

    void frame(std::int32_t phase, std::int16_t counter) {
        mem.set_s32(s27::kPhase, phase);
        mem.set_s16(s27::kPhaseCounter, counter);
        run(velm_s27_figure_update, {kP});
    }
    float z() const { return mem.f32(kFigure + 0x08); }
    float heading() const { return mem.f32(kFigure + 0x10); }
};

TEST_F(Section27Figure, WalksInByTwentyThenByFive) {
    // 20 a frame while the counter is above 60: counter 80 to 61 takes z from 800 to 400.
    std::int16_t counter = 80;
    for (; counter > 60; --counter) {
        frame(0, counter);
        ASSERT_EQ(figure_bits(z()), figure_bits(800.0f - 20.0f * static_cast<float>(81 - counter))) << counter;
    }
    // Then 5 a frame until z is no longer beyond 300.
    for (int step = 1; step <= 20; ++step, --counter) {
        frame(0, counter);
        ASSERT_EQ(figure_bits(z()), figure_bits(400.0f - 5.0f * static_cast<float>(step))) << counter;
    }
    frame(0, counter);
    EXPECT_EQ(figure_bits(z()), figure_bits(300.0f));
    // Facing its cursor straight ahead; each frame steps the model's animation by 3.
    EXPECT_EQ(figure_bits(heading()), figure_bits(180.0f));
    EXPECT_EQ(figure_bits(model().time), figure_bits(3.0f * 41.0f));
}

TEST_F(Section27Figure, TurnsAboutAfterThePlay) {
    mem.set_f32(kFigure + 0x10, 10.0f);
    for (int n = 1; n <= 88; ++n) {
        frame(3, 50);
        const float expected = 10.0f + 4.0f * static_cast<float>(n);
        ASSERT_EQ(figure_bits(heading()), figure_bits(expected >= 360.0f ? expected - 360.0f : expected)) << n;
    }
    EXPECT_EQ(figure_bits(heading()), figure_bits(2.0f));
    frame(3, 49);
    EXPECT_EQ(figure_bits(heading()), figure_bits(2.0f));
    // Kept in the results.
    frame(4, 70);
    EXPECT_EQ(figure_bits(heading()), figure_bits(2.0f));
}

// With the cursor gone the figure keeps its heading instead of whatever f0 held.
TEST_F(Section27Figure, KeepsItsHeadingWithoutACursor) {
    mem.set_f32(kFigure + 0x10, 123.5f);
    mem.set_u32(kCursor + 0x94, 0);
    ctx.f[0].fl = 77.0f;
    frame(2, 300);
    EXPECT_EQ(figure_bits(heading()), figure_bits(123.5f));
    // Back with the cursor straight ahead: 180.
    mem.set_u32(kCursor + 0x94, 1);
    frame(2, 299);
    EXPECT_EQ(figure_bits(heading()), figure_bits(180.0f));
}

TEST_F(Section27Figure, LatchesTheThrowPoseOnce) {
    throw_of(kP).in_flight = 1;
    frame(2, 300);
    EXPECT_EQ(throw_of(kP).pose_latch, 1);
    frame(2, 299);
    EXPECT_EQ(throw_of(kP).pose_latch, 1);
    throw_of(kP).in_flight = 0;
    frame(2, 298);
    EXPECT_EQ(throw_of(kP).pose_latch, 0);
}

// An ended pose loops back to its frame, or holds its last whole frame, paused.
TEST_F(Section27Figure, LoopsOrHoldsTheEndedPose) {
    const auto loop = [&] { run(velm_s27_figure_pose_loop, {kFigure, s27::player_address(kP)}); };
    player(kP).pose_loop_frame = 48;
    model().time = 150.5f;
    loop();
    EXPECT_EQ(figure_bits(model().time), figure_bits(150.5f));
    model().flags = s0::velm_model_instance::kEnded;
    loop();
    EXPECT_EQ(figure_bits(model().time), figure_bits(48.0f));
    player(kP).pose_loop_frame = -1;
    model().flags = s0::velm_model_instance::kEnded;
    loop();
    EXPECT_EQ(figure_bits(model().time), figure_bits(200.0f));
    EXPECT_NE(model().flags & s0::velm_model_instance::kPaused, 0);
}

TEST_F(Section27Figure, CountsFramesUntilTheNinthPanel) {
    player(kP).panels_won = 8;
    player(kP).elapsed = 41;
    frame(1, 10);
    frame(4, 10);
    EXPECT_EQ(player(kP).elapsed, 43);
    player(kP).panels_won = 9;
    frame(2, 300);
    EXPECT_EQ(player(kP).elapsed, 43);
    // A free figure record does nothing at all.
    player(kP).panels_won = 0;
    mem.set_u32(kFigure + 0x94, 0);
    frame(0, 70);
    EXPECT_EQ(player(kP).elapsed, 43);
    EXPECT_EQ(figure_bits(z()), figure_bits(800.0f));
}

// The results pose's loop frame by character: 48, -1, 80, -1, -1, 96 not winning; 0, 64, 0, 0,
// -1, 12 winning; a character outside the table keeps it.
TEST_F(Section27Figure, PicksTheResultsPoseLoopFrame) {
    constexpr std::array<std::int16_t, 6> kLosing{48, -1, 80, -1, -1, 96};
    constexpr std::array<std::int16_t, 6> kWinning{0, 64, 0, 0, -1, 12};
    for (std::int16_t c = 0; c < 7; ++c) {
        for (const std::int16_t rank : {0, 1}) {
            player(kP).character = c;
            player(kP).result_rank = rank;
            player(kP).pose_loop_frame = 555;
            run(velm_s27_mini_801C4510, {kFigure, s27::player_address(kP)});
            const std::int16_t expected = c >= 6 ? 555 : rank == 0 ? kWinning[c] : kLosing[c];
            EXPECT_EQ(player(kP).pose_loop_frame, expected) << "character " << c << " rank " << rank;
        }
    }
}

}  // namespace figure_test
