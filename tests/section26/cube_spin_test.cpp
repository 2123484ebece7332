// The cube phase step: the start turn, the fast spin, the reveal in reading order and its wait
// behind an inactive cube, the play spin, the target-face axis rule and an axis outside 0-2.
#include "game/section26/cube_spin.h"

#include "game/section26/addresses.h"
#include "section26_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace cube_spin_test {

using namespace game::section26;
using section26_test::Section26Test;

class CubeSpin : public Section26Test {
protected:
    CubeSpin() {
        plant_face_table();
        for (std::int32_t c = 0; c < kColumns; ++c) {
            for (std::int32_t r = 0; r < kRows; ++r) {
                cube(1, c, r).state = 1;
                set_angles(cube(1, c, r), 0.0f, 0.0f, 0.0f);
                cell(1, c, r).axis = 0;
                cell(1, c, r).speed = static_cast<std::int16_t>(10 + r);
            }
        }
    }
    void tick() { call(velm_s26_player_cubes_update, {1}); }
    void step(std::int32_t c, std::int32_t r) {
        call(velm_s26_mini_801C4BA4, {1, static_cast<std::uint32_t>(c), static_cast<std::uint32_t>(r)});
    }
};

TEST_F(CubeSpin, TheStartTurnShowsTheTargetFaceAboutXOrElseY) {
    mem.set_s32(kPhase, kPhaseStart);
    mem.set_s16(kTargetFace, 3);  // row (180, 0): about x
    set_angles(cube(1, 0, 0), 270.0f, 5.0f, 7.0f);
    step(0, 0);
    EXPECT_EQ(cube(1, 0, 0).rotation_x, 90.0f);
    EXPECT_EQ(cube(1, 0, 0).rotation_y, 5.0f);
    // Target face 0, row (0, 90): the start turn takes y, even for a cube of axis 1.
    mem.set_s16(kTargetFace, 0);
    cell(1, 0, 1).axis = 1;
    set_angles(cube(1, 0, 1), 1.0f, 300.0f, 2.0f);
    step(0, 1);
    EXPECT_EQ(cube(1, 0, 1).rotation_y, 30.0f);
    EXPECT_EQ(cube(1, 0, 1).rotation_z, 2.0f);
}

TEST_F(CubeSpin, TheFastSpinTurnsThirtyInTheSpeedsSignAboutZForATopTarget) {
    mem.set_s32(kPhase, kPhaseFastSpin);
    mem.set_s16(kTargetFace, 0);
    cell(1, 2, 0).speed = 0;
    cell(1, 2, 1).speed = -4;
    cell(1, 2, 2).axis = 1;
    tick();
    EXPECT_EQ(cube(1, 0, 0).rotation_x, 30.0f);
    EXPECT_EQ(cube(1, 2, 0).rotation_x, 330.0f) << "a speed of 0 turns back";
    EXPECT_EQ(cube(1, 2, 1).rotation_x, 330.0f);
    EXPECT_EQ(cube(1, 2, 2).rotation_z, 30.0f) << "axis 1 turns about z for target face 0";
    EXPECT_EQ(cube(1, 2, 2).rotation_y, 0.0f);
}

TEST_F(CubeSpin, TheWaitingPhasesStandStillAndTheResultsKeepTheirAngles) {
    set_angles(cube(1, 1, 1), 12.5f, 40.0f, 80.0f);
    for (const std::int32_t phase : {2, 4, 6, 11}) {
        mem.set_s32(kPhase, phase);
        tick();
        EXPECT_EQ(cube(1, 1, 1).rotation_x, 12.5f) << phase;
        EXPECT_EQ(cube(1, 1, 1).rotation_y, 40.0f) << phase;
    }
}

TEST_F(CubeSpin, TheRevealTurnsTheCubesBackInReadingOrderAndWaitsBehindAnInactiveOne) {
    mem.set_s32(kPhase, kPhaseReveal);
    mem.set_s16(kTargetFace, 2);  // row (90, 0)
    std::vector<int> shown_at(9, -1);
    for (int t = 1; t <= 20; ++t) {
        tick();
        for (std::int32_t k = 0; k < 9; ++k) {
            if (shown_at[static_cast<std::size_t>(k)] < 0 && cube(1, k / 3, k % 3).rotation_x == 90.0f) {
                shown_at[static_cast<std::size_t>(k)] = t;
            }
        }
    }
    // Three turns of 30 each; a cube starts in the tick its predecessor arrives.
    EXPECT_EQ(shown_at, (std::vector<int>{3, 5, 7, 9, 11, 13, 15, 17, 19}));

    for (std::int32_t k = 0; k < 9; ++k) {
        set_angles(cube(1, k / 3, k % 3), 0.0f, 0.0f, 0.0f);
    }
    cube(1, 1, 1).state = 0;
    for (int t = 1; t <= 20; ++t) {
        tick();
    }
    EXPECT_EQ(cube(1, 1, 0).rotation_x, 90.0f);
    EXPECT_EQ(cube(1, 1, 1).rotation_x, 0.0f) << "not turned";
    EXPECT_EQ(cube(1, 1, 2).rotation_x, 0.0f) << "waits for good";
    EXPECT_EQ(cube(1, 2, 0).rotation_x, 0.0f);
}

TEST_F(CubeSpin, PlaySpinsAtEachSpeedAndBrakesAStoppedColumnOntoItsStop) {
    mem.set_s32(kPhase, kPhasePlay);
    mem.set_s16(kTargetFace, 2);
    mem.set_s16(kThirdSpeed, 18);
    record(1).stopped = 1;
    set_angles(cube(1, 0, 0), 85.0f, 0.0f, 0.0f);
    set_angles(cube(1, 0, 1), 180.0f, 0.0f, 0.0f);  // at rest
    set_angles(cube(1, 0, 2), 60.0f, 0.0f, 0.0f);
    tick();
    EXPECT_EQ(cell(1, 0, 0).speed, 1) << "5 from the stop";
    EXPECT_EQ(cube(1, 0, 0).rotation_x, 86.0f);
    EXPECT_EQ(cube(1, 0, 1).rotation_x, 180.0f) << "settled";
    EXPECT_EQ(cell(1, 0, 2).speed, 12) << "30 from the stop";
    EXPECT_EQ(cube(1, 0, 2).rotation_x, 72.0f);
    EXPECT_EQ(cube(1, 1, 0).rotation_x, 10.0f) << "an unstopped column spins on";
    EXPECT_EQ(cube(1, 2, 2).rotation_x, 12.0f);
    for (int t = 0; t < 4; ++t) {
        tick();
    }
    EXPECT_EQ(cube(1, 0, 0).rotation_x, 90.0f);
    tick();
    EXPECT_EQ(cube(1, 0, 0).rotation_x, 90.0f) << "at rest on the stop";
}

TEST_F(CubeSpin, AnAxisOutsideZeroToTwoTurnsNothing) {
    // Called with its stack argument from outside the update, where the stand-in cannot follow
    // the caller's stack pointer.
    lockstep.reset();
    set_angles(cube(1, 0, 0), 10.0f, 20.0f, 30.0f);
    call_with_stack(velm_s26_cube_turn, {1, 0, 0, 45, 3});
    EXPECT_EQ(cube(1, 0, 0).rotation_x, 10.0f);
    EXPECT_EQ(cube(1, 0, 0).rotation_y, 20.0f);
    EXPECT_EQ(cube(1, 0, 0).rotation_z, 30.0f);
    call_with_stack(velm_s26_cube_turn, {1, 0, 0, static_cast<std::uint32_t>(-45), 2});
    EXPECT_EQ(cube(1, 0, 0).rotation_z, 345.0f);
}

}  // namespace cube_spin_test
