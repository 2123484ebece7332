// Kinds 277 and 279, the ground biters: the wander's cycle and drawn turn, the lunge and the
// pursuit, the shrinking defeat and kind 279's one emergence and its dispatch by table.
#include "game/section31/biters.h"
#include "game/section31/hook_sites.h"
#include "section31_world.h"

#include <cstdint>
#include <vector>

namespace biters_test {

using namespace section31_test;
using namespace game::section31;

constexpr std::uint32_t kKind277 = 0x8021E288;
constexpr std::uint32_t kKind279 = 0x8021F77C;

class BitersTest : public Section31World {
protected:
    BitersTest() {
        mem.set_f64(kBiterTurnFactor, 0.125);
        mem.set_f64(kBiterLastScale, 0.25);
        mem.set_f64(kBiterShrinkShare, 0.5);
        mem.set_f64(kEmergeRiseLimit, 1.25);
        mem.set_f64(kEmergeRiseTarget, 1.5);
        mem.set_f64(kEmergeRiseShare, 0.5);
        mem.set_f64(kEmergeSettleLimit, 1.0625);
        mem.set_f64(kEmergeSettleTarget, 0.5);
        mem.set_f64(kEmergeSettleShare, 0.5);
        work.hit_points = 3;
    }
};

TEST_F(BitersTest, TheWanderSpeedsUpForTwentyNineFramesAndSlowsTurningForEleven) {
    seed(1000);  // r(-180) = -135: a turn of -16.875 a frame at the factor 0.125
    object.rotation_y = 100.0f;
    work.heading = 100.0f;
    enter(1);
    std::vector<float> speeds;
    std::vector<float> headings;
    for (int frame = 1; frame <= 41; ++frame) {
        tick(kKind277);
        speeds.push_back(work.speed);
        headings.push_back(work.heading);
    }
    std::vector<float> want{1, 2, 3, 4};
    want.insert(want.end(), 25, 5.0f);
    want.insert(want.end(), {4, 3, 2, 1});
    want.insert(want.end(), 7, 0.0f);
    want.push_back(1.0f);
    EXPECT_EQ(speeds, want);
    EXPECT_EQ(work.value_float[4], -135.0f);
    EXPECT_EQ(headings[28], 100.0f);
    EXPECT_EQ(headings[29], 83.125f);
    EXPECT_EQ(headings[34], 358.75f);
    EXPECT_EQ(headings[39], 274.375f);
    EXPECT_EQ(headings[40], 274.375f);
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_EQ(object.state, 1);
}

TEST_F(BitersTest, AHitAtAnAnimationEndWithThePlayerNearSendsItToThePursuit) {
    struct Case {
        float player;
        std::uint32_t ended;
        bool hurt;
        std::int32_t state;
    };
    const Case cases[] = {
        {499.0f, 1, true, 3}, {499.0f, 0, true, 2}, {499.0f, 1, false, 2}, {500.0f, 1, true, 3}, {500.0f, 1, false, 1},
    };
    for (const Case& c : cases) {
        enter(1);
        work.hit_points = 3;
        tick(kKind277);
        player_distance = c.player;
        ended = c.ended;
        work.hit_points = c.hurt ? 2 : 3;
        tick(kKind277);
        EXPECT_EQ(object.state, c.state) << c.player << " " << c.ended << " " << c.hurt;
        player_distance = 5000.0f;
        ended = 0;
    }
}

TEST_F(BitersTest, TheLungeSlowsFromFifteenToFiveInTenFramesThenCloses) {
    player_distance = 100.0f;
    turned = 33.0f;
    enter(2);
    tick(kKind277);
    const auto sounds = calls_to(fn0::velm_object_play_sound);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].args[2], 248u);
    ended = 1;
    tick(kKind277);
    ended = 0;
    EXPECT_EQ(work.speed, 15.0f);
    std::vector<float> speeds;
    for (int frame = 0; frame < 11; ++frame) {
        tick(kKind277);
        speeds.push_back(work.speed);
    }
    EXPECT_EQ(speeds, (std::vector<float>{14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 5}));
    EXPECT_EQ(work.counter[0], 2);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{2, 3, 4}));
    EXPECT_EQ(mouths(), (std::vector<std::uint32_t>{2, 1, 2}));
    EXPECT_EQ(work.heading, 33.0f);
}

TEST_F(BitersTest, TheLungeEndsByTheHitPointsAndThePlayersDistance) {
    struct Case {
        bool hurt;
        float player;
        std::int32_t state;
        std::uint8_t first_call;
    };
    for (const Case c : {Case{false, 100.0f, 2, 0}, Case{false, 500.0f, 1, 0}, Case{true, 100.0f, 3, 0}}) {
        enter(2);
        work.hit_points = 3;
        tick(kKind277);
        work.counter[0] = 2;
        work.hit_points = c.hurt ? 1 : 3;
        player_distance = c.player;
        ended = 1;
        tick(kKind277);
        ended = 0;
        EXPECT_EQ(object.state, c.state) << c.hurt << " " << c.player;
        EXPECT_EQ(work.first_call, c.first_call);
    }
}

TEST_F(BitersTest, APursuerTurnedAwayBacksOffSlowingAndComesOnAgainAtTen) {
    turned = 45.0f;
    enter(3);
    tick(kKind277);
    EXPECT_EQ(work.speed, 10.0f);
    EXPECT_EQ(work.heading, 45.0f);
    contact = 1;
    reversed = 200.0f;
    tick(kKind277);
    contact = 0;
    EXPECT_EQ(work.heading, 200.0f);
    EXPECT_EQ(work.speed, 9.0f);
    player_distance = 100.0f;
    std::vector<float> speeds;
    for (int frame = 0; frame < 10; ++frame) {
        tick(kKind277);
        speeds.push_back(work.speed);
        ASSERT_EQ(work.counter[0], 0) << "no lunge while it backs off";
    }
    EXPECT_EQ(speeds, (std::vector<float>{8, 7, 6, 5, 4, 3, 2, 1, 0, 10}));
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(work.heading, 200.0f);
    tick(kKind277);
    EXPECT_EQ(work.counter[0], 1) << "the lunge at a player within 300";
}

TEST_F(BitersTest, ThePursuitsLungeRunsItsThreeAnimationsAndStartsOver) {
    player_distance = 100.0f;
    enter(3);
    tick(kKind277);
    EXPECT_EQ(work.counter[0], 1);
    ended = 1;
    for (int frame = 0; frame < 3; ++frame) {
        tick(kKind277);
    }
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.speed, 15.0f);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{1, 2, 3, 4}));
}

TEST_F(BitersTest, TheDefeatShrinksItUntilItsScaleIsBelowTheLast) {
    object.scale_x = 1.0f;
    enter(10);
    tick(kKind277);
    EXPECT_EQ(object.scale_x, 0.5f);
    EXPECT_EQ(object.scale_z, 0.5f);
    EXPECT_EQ(object.scale_y, 0.5f);
    tick(kKind277);
    EXPECT_EQ(object.scale_x, 0.25f);
    tick(kKind277);
    EXPECT_EQ(object.scale_x, 0.125f) << "0.25 is not below the last scale";
    EXPECT_EQ(destroyed(), 0u);
    tick(kKind277);
    EXPECT_EQ(destroyed(), 1u);
    EXPECT_EQ(calls_to(fn0::velm_object_part_set_anim_paused).size(), 1u);
}

TEST_F(BitersTest, KindTwoSeventyNineGrowsOutOfTheGroundOnlyOnce) {
    seed(777);  // r(360) = 183
    enter(1);
    std::vector<float> heights;
    for (int frame = 0; frame < 9; ++frame) {
        tick(kKind279);
        heights.push_back(object.scale_y);
    }
    // Five frames at 0.2, then half the way to 1.5 while below 1.25, then half the way to 0.5
    // while above 1.0625, then 1.
    EXPECT_EQ(heights, (std::vector<float>{0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.85f, 1.175f, 1.3375f, 0.91875f}));
    tick(kKind279);
    EXPECT_EQ(object.scale_y, 1.0f);
    EXPECT_EQ(object.state, 4);
    EXPECT_EQ(work.heading, 183.0f);
    // A second entry forwards at once, and the wander takes it from there.
    object.scale_y = 0.75f;
    enter(1);
    tick(kKind279);
    EXPECT_EQ(object.state, 4);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(object.scale_y, 0.75f);
    tick(kKind279);
    EXPECT_EQ(work.first_call, 1);
    EXPECT_EQ(calls_to(fn0::velm_object_part_copy_model_data).size(), 1u);
}

TEST_F(BitersTest, KindTwoSeventyNineRunsNothingForAStateWithoutACase) {
    for (const std::int32_t state : {0, 5, 9, 11, -1, 0x7FFFFFFF, static_cast<std::int32_t>(0x80000000)}) {
        object.state = state;
        work.first_call = 0;
        work.speed = 3.0f;
        tick(kKind279);
        EXPECT_EQ(object.state, state);
        EXPECT_EQ(work.first_call, 0) << state;
        EXPECT_EQ(work.speed, 3.0f) << state;
    }
}

TEST_F(BitersTest, KindTwoSeventySevenRunsNothingInAStateItHasNoRoutineFor) {
    for (const std::int32_t state : {0, 4, 9, 11}) {
        object.state = state;
        work.first_call = 0;
        tick(kKind277);
        EXPECT_EQ(work.first_call, 0) << state;
    }
}

}  // namespace biters_test
