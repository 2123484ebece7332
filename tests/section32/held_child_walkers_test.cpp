// Kinds 283 and 284, the walker and the sentry with a held child, on the object library stood in:
// the distance counter the walker's states share, the turn's end, the held child made and let go,
// the shrinking defeats, and the native sites in the order the routines meet them.
#include "game/section32/held_child_walkers.h"
#include "game/section32/hook_sites.h"
#include "section32_world.h"

#include <array>
#include <cstdint>
#include <vector>

namespace section32_held_child_test {

using namespace section32_test;
using namespace game::section32;
using stage_overlay_test::g_world_equation_sites;

constexpr std::uint32_t kKind283 = fn::velm_s32_remaining_80220DF4;
constexpr std::uint32_t kKind284 = fn::velm_s32_k284_update;

class HeldChildWalkersTest : public Section32World {
protected:
    HeldChildWalkersTest() {
        object.scale_x = 1.0f;
        object.scale_y = 1.0f;
        object.scale_z = 1.0f;
        object.x = 120.5f;
        object.y = -30.25f;
        object.z = 64.0f;
    }
    std::int16_t distance() const { return work.counter[0]; }
    std::vector<std::uint32_t> scripts() const {
        std::vector<std::uint32_t> found;
        for (const auto& c : calls_to(fn0::velm_object_part_start_sprite_anim)) {
            found.push_back(c.args[2]);
        }
        return found;
    }
};

// The walk counts on from the distance the turn walked; only the chase's set-up and the return to
// the walking turn start it again.
TEST_F(HeldChildWalkersTest, TheWalkersStatesShareOneDistanceCounter) {
    enter(2);
    work.counter[0] = 280;
    tick(kKind283);  // the walk's set-up: 10 a frame
    EXPECT_EQ(distance(), 290);
    tick(kKind283);
    EXPECT_EQ(distance(), 300);
    EXPECT_EQ(object.state, 2) << "300 is not 301 yet";
    tick(kKind283);
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(distance(), 0);
    EXPECT_EQ(work.counter[2], 1) << "turning while it walks";
    // x = 0xFFFF: the step draw (2 * 65535) >> 16 = 1, so -10; then x = 0xFDDA: the limit
    // (180 * 64986) >> 16 = 178.
    seed(0);
    tick(kKind283);
    EXPECT_EQ(work.counter[4], -10);
    EXPECT_EQ(work.counter[3], 178);
    EXPECT_EQ(work.speed, 10.0f);
    EXPECT_EQ(distance(), 10) << "the turn walks on the same counter";
    tick(kKind283);
    EXPECT_EQ(distance(), 20);
    work.counter[3] = 25;  // the turn is complete on the next step: |-30| >= 25
    tick(kKind283);
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(distance(), 20) << "the completing step walks no further";
    tick(kKind283);
    EXPECT_EQ(distance(), 30) << "the walk's set-up keeps the count";
    player_distance = 700.0f;
    tick(kKind283);
    EXPECT_EQ(object.state, 3);
    tick(kKind283);  // the chase's set-up starts the count again, at 20 a frame
    EXPECT_EQ(distance(), 20);
}

// A turn by a negative step ends at the start heading plus 360 minus the limit.
TEST_F(HeldChildWalkersTest, ATurnEndsAtItsLimitOnEitherSide) {
    struct Case {
        std::int16_t step;
        float heading;
    };
    for (const Case c : {Case{10, 50.0f}, Case{-10, 350.0f}}) {
        enter(1);
        work.counter[2] = 1;
        tick(kKind283);  // set-up, then a first step
        work.counter[4] = c.step;
        work.counter[3] = 30;
        work.value_float[5] = 20.0f;
        work.value_float[4] = 20.0f * static_cast<float>(c.step / 10);
        tick(kKind283);
        EXPECT_EQ(object.state, 2) << c.step;
        EXPECT_EQ(work.value_float[4], c.step > 0 ? 30.0f : 330.0f) << c.step;
        EXPECT_EQ(work.heading, c.heading) << c.step;
    }
}

TEST_F(HeldChildWalkersTest, TheAttackHoldsAChildOnlyWhenItsSlotIsFreeAndLetsItGoBeyondItsRadius) {
    struct Case {
        std::uint32_t behaviour;
        std::int32_t attack;
        std::int32_t left_to;
        std::uint32_t hold;
        float stays;
        float leaves;
    };
    const Case cases[] = {{kKind283, 4, 3, 1, 419.0f, 420.0f}, {kKind284, 2, 1, 2, 429.0f, 430.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attack);
        created.clear();
        work.child[0] = -1;
        object.rotation_y = 90.0f;
        enter(c.attack);
        player_distance = c.stays;
        tick(c.behaviour);
        ASSERT_EQ(created.size(), 1u);
        EXPECT_EQ(created[0].list, 0x80222DA0u);
        EXPECT_EQ(created[0].index, 0u);
        EXPECT_EQ(created[0].x, 120.5f);
        EXPECT_EQ(created[0].y, -30.25f);
        EXPECT_EQ(created[0].z, 64.0f);
        EXPECT_EQ(created[0].yaw, 0.0f);
        EXPECT_EQ(animations_started().back(), c.hold);
        EXPECT_EQ(scripts().back(), 0x80222D34u);
        const auto axes = calls_to(fn0::velm_object_set_rotation_axis_order);
        EXPECT_EQ(axes.back().args, (std::array<std::uint32_t, 4>{child(0).address(), 2, 0, 1}));
        // The slot taken: a second attack holds no second child.
        enter(c.attack);
        tick(c.behaviour);
        EXPECT_EQ(created.size(), 1u);
        EXPECT_EQ(object.state, c.attack);
        const std::size_t released = calls_to(fn3::velm_object_detach_child).size();
        player_distance = c.leaves;
        tick(c.behaviour);
        EXPECT_EQ(object.state, c.left_to);
        EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), released + 1);
        EXPECT_EQ(destroyed(), 0u) << "let go, not destroyed";
        // The walker calms its part 2 as it leaves; the sentry's watch does that in its set-up.
        EXPECT_EQ(scripts().back(), c.behaviour == kKind283 ? 0x80222D28u : 0x80222D34u);
    }
}

// From scale 1, 0.05 off a frame in single precision: 0.14999984 on the 17th frame.
TEST_F(HeldChildWalkersTest, TheDefeatsShrinkAwayOnceTheScaleIsBelowFifteenHundredths) {
    for (const std::uint32_t behaviour : {kKind283, kKind284}) {
        const std::size_t before = destroyed();
        object.scale_x = 1.0f;
        object.scale_y = 1.0f;
        object.scale_z = 1.0f;
        work.heading = 10.0f;
        enter(10);
        for (int frame = 1; frame < 17; ++frame) {
            tick(behaviour);
        }
        EXPECT_EQ(destroyed(), before) << std::hex << behaviour;
        tick(behaviour);
        EXPECT_EQ(destroyed(), before + 1) << std::hex << behaviour;
        EXPECT_EQ(object.scale_x, object.scale_y);
        EXPECT_EQ(object.scale_z, object.scale_y);
    }
}

TEST_F(HeldChildWalkersTest, TheSentrysSpinSpeedsUpByEightDegreesAFrame) {
    work.heading = 10.0f;
    enter(10);
    tick(kKind284);
    EXPECT_EQ(work.heading, 18.0f);
    tick(kKind284);
    EXPECT_EQ(work.heading, 34.0f);
    tick(kKind284);
    EXPECT_EQ(work.heading, 58.0f);
    EXPECT_EQ(object.rotation_y, 58.0f);
}

TEST_F(HeldChildWalkersTest, TheSentryWatchesWithinEightHundredAndAttacksWithinThreeHundred) {
    enter(1);
    work.heading = 40.0f;
    player_distance = 900.0f;
    tick(kKind284);
    EXPECT_EQ(object.rotation_y, 40.0f);
    player_distance = 500.0f;
    turned = 60.0f;
    ended = 1;
    tick(kKind284);
    EXPECT_EQ(work.heading, 60.0f);
    EXPECT_EQ(object.rotation_y, 60.0f);
    EXPECT_EQ(animations_started().back(), 1u) << "turning";
    tick(kKind284);
    EXPECT_EQ(animations_started().back(), 0u) << "facing the player";
    EXPECT_EQ(object.state, 1);
    player_distance = 250.0f;
    tick(kKind284);
    EXPECT_EQ(object.state, 2);
}

TEST_F(HeldChildWalkersTest, EachStateMeetsItsSitesInOrder) {
    struct Case {
        std::uint32_t behaviour;
        std::int32_t state;
        std::vector<std::uint32_t> sites;
    };
    using namespace site;
    const Case cases[] = {
        {kKind283, 1, {kWalkerTurnedSite, kWalkerTurnSite, kWalkerTurnYawSite}},
        {kKind283, 2, {}},
        {kKind283, 3, {kWalkerChaseSite, kWalkerChaseYawSite}},
        {kKind283, 4, {kWalkerAttackSite, kWalkerAttackYawSite}},
        {kKind283, 10, {kWalkerShakeSite, kWalkerShrinkSite, kWalkerShrinkYSite, kWalkerShrinkXSite}},
        {kKind284, 1, {kSentryWatchSite, kSentryWatchYawSite}},
        {kKind284, 2, {kSentryAttackSite, kSentryAttackYawSite}},
        {kKind284,
         10,
         {kSentrySpinSite, kSentryShrinkSite, kSentrySpinYawSite, kSentryShrinkZSite, kSentryShrinkXSite}},
    };
    player_distance = 350.0f;
    turned = 33.0f;
    for (const Case& c : cases) {
        object.state = c.state;
        work.first_call = 1;
        work.counter[3] = 170;
        work.heading = 0.0f;
        g_world_equation_sites.clear();
        tick(c.behaviour);
        EXPECT_EQ(g_world_equation_sites, c.sites) << std::hex << c.behaviour << " " << c.state;
    }
}

TEST_F(HeldChildWalkersTest, StatesWithoutARoutineRunNothing) {
    for (const std::uint32_t behaviour : {kKind283, kKind284}) {
        for (const std::int32_t state : {0, 5, 9, 11}) {
            object.state = state;
            work.first_call = 0;
            tick(behaviour);
            EXPECT_EQ(work.first_call, 0) << state;
        }
    }
}

}  // namespace section32_held_child_test
