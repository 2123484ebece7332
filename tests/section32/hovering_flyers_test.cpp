// Kinds 287 and 289, the hovering flyers, on the object library stood in: the hover step, the
// wander's one draw of a heading, the dive's start, the defeat's end, kind 289's descent, and the
// native sites in the order the routines meet them.
#include "game/section32/hovering_flyers.h"
#include "game/section32/hook_sites.h"
#include "section32_world.h"

#include <cstdint>
#include <vector>

namespace section32_flyers_test {

using namespace section32_test;
using namespace game::section32;
using stage_overlay_test::g_world_equation_sites;

constexpr std::uint32_t kKind287 = fn::velm_s32_remaining_8021E8C4;
constexpr std::uint32_t kKind289 = fn::velm_s32_remaining_80220190;

class HoveringFlyersTest : public Section32World {
protected:
    HoveringFlyersTest() {
        object.scale_x = 1.0f;
        object.scale_y = 1.0f;
        object.scale_z = 1.0f;
        second = 5000.0f;
    }
    std::int16_t hover() const { return work.counter[5]; }
    std::int16_t step() const { return work.counter[1]; }
};

// y = (hover + ground) + 80 after the hover step; the hover height stays in 0 to 100 and drops to
// 0 where the second height lies within 100 above the creature.
TEST_F(HoveringFlyersTest, TheHoverStepSetsTheHeightFromTheGroundAndTheHoverHeight) {
    struct Case {
        std::int32_t state;
        std::int16_t hover;
        float y;
        float second;
        std::int16_t hover_after;
        float y_after;
    };
    const Case cases[] = {
        {1, 50, 100.0f, 5000.0f, 40, 132.5f},   // wander: decays by 10
        {1, 4, 100.0f, 5000.0f, 0, 92.5f},      // stops at 0
        {1, 50, 200.0f, 300.0f, 0, 92.5f},      // the ceiling within 100: 300 >= 200 + 100
        {1, 50, 199.5f, 300.0f, 40, 132.5f},    // just clear of it
        {3, 98, 100.0f, 5000.0f, 100, 192.5f},  // engage: rises by 5, stops at 100
        {3, 60, 100.0f, 5000.0f, 65, 157.5f},
    };
    ground = 12.5f;
    player_distance = 100.0f;  // the engage state keeps the player
    for (const Case& c : cases) {
        object.state = c.state;
        work.first_call = 1;
        work.counter[1] = c.state == 3 ? 1 : 0;  // engage: backing off, which rises
        work.counter[2] = 0;
        work.counter[5] = c.hover;
        object.y = c.y;
        second = c.second;
        tick(kKind287);
        EXPECT_EQ(hover(), c.hover_after) << c.state << " " << c.hover << " " << c.y;
        EXPECT_EQ(object.y, c.y_after) << c.state << " " << c.hover << " " << c.y;
    }
    EXPECT_EQ(probe_offsets, std::vector<float>(6, 5.0f)) << "probed raised by 5";
}

TEST_F(HoveringFlyersTest, TheWanderDrawsItsRandomHeadingOncePerObject) {
    work.first_call = 0;
    work.counter[0] = 0;
    seed(0);  // x = 0 * 549 - 1 = 0xFFFF: (359 * 65535) >> 16 = 358
    tick(kKind287);
    EXPECT_EQ(work.heading, 358.0f);
    EXPECT_EQ(object.rotation_y, 358.0f);
    EXPECT_EQ(work.counter[0], 1);
    EXPECT_EQ(mem.u16(game::section00::kRandomState), 0xFFFF);
    work.heading = 10.0f;
    enter(1);
    tick(kKind287);
    EXPECT_EQ(work.heading, 10.0f);
    EXPECT_EQ(mem.u16(game::section00::kRandomState), 0xFFFF) << "no second draw";
}

// Facing the player already, the engage leaves its face sub-phase: a dive on a draw of 0 with the
// hover height risen to exactly 100, a back-off otherwise.
TEST_F(HoveringFlyersTest, ADiveStartsOnlyFromAFullHoverHeightAndADrawOfZero) {
    struct Case {
        std::int16_t hover;
        std::uint16_t seed;  // 1: x = 548, (3 * 548) >> 16 = 0; 0: x = 0xFFFF, r = 2
        std::int16_t step;
        float speed;
    };
    const Case cases[] = {{95, 1, 3, 20.0f}, {100, 1, 3, 20.0f}, {90, 1, 1, 10.0f}, {95, 0, 1, 10.0f}};
    player_distance = 100.0f;
    for (const Case& c : cases) {
        enter(3);
        tick(kKind287);  // the set-up, and a first frame of facing
        work.counter[1] = 0;
        work.counter[5] = c.hover;
        object.rotation_y = 0.0f;
        work.heading = 0.0f;
        seed(c.seed);
        tick(kKind287);
        EXPECT_EQ(step(), c.step) << c.hover << " " << c.seed;
        EXPECT_EQ(work.speed, c.speed) << c.hover << " " << c.seed;
    }
}

TEST_F(HoveringFlyersTest, TheDefeatShrinksTumblesAndDestroysOnItsTwentyFifthFrame) {
    for (const std::uint32_t behaviour : {kKind287, kKind289}) {
        const std::size_t before = destroyed();
        object.scale_x = 1.0f;
        object.scale_y = 1.0f;
        object.scale_z = 1.0f;
        object.rotation_x = 0.0f;
        enter(10);
        for (int frame = 1; frame <= 24; ++frame) {
            tick(behaviour);
            if (frame == 13) {
                EXPECT_EQ(object.rotation_x, 30.0f) << "13 * 30 wrapped";
            }
        }
        EXPECT_EQ(destroyed(), before);
        EXPECT_EQ(object.scale_x, 0.1f);
        EXPECT_EQ(object.scale_y, 0.1f);
        EXPECT_EQ(object.scale_z, 0.1f);
        EXPECT_EQ(object.rotation_x, 0.0f) << "24 * 30 wrapped";
        tick(behaviour);
        EXPECT_EQ(destroyed(), before + 1);
        EXPECT_EQ(object.rotation_x, 0.0f) << "no tumble from the 25th frame";
    }
}

TEST_F(HoveringFlyersTest, KindTwoEightyNineSinksTenAFrameUntilEightyAboveTheGround) {
    object.state = 1;
    work.first_call = 1;
    here_ground = 200.0f;
    object.y = 300.0f;
    tick(kKind289);
    EXPECT_EQ(object.y, 290.0f);
    EXPECT_EQ(object.state, 1);
    object.y = 289.0f;
    tick(kKind289);
    EXPECT_EQ(object.y, 279.0f) << "stored on the frame that ends it too";
    EXPECT_EQ(object.state, 3);
    EXPECT_EQ(work.counter[3], 1) << "turn about";
    EXPECT_EQ(calls_to(fn0::velm_object_stop_sound).size(), 1u);
}

TEST_F(HoveringFlyersTest, StatesOutsideTheirTablesRunNothing) {
    for (const std::uint32_t behaviour : {kKind287, kKind289}) {
        for (const std::int32_t state : {0, 5, 9, 11, -1}) {
            object.state = state;
            work.first_call = 0;
            tick(behaviour);
            EXPECT_EQ(work.first_call, 0) << state;
        }
    }
    EXPECT_TRUE(g_world_equation_sites.empty());
}

// The sites each state meets in one frame, in the order of its routine.
TEST_F(HoveringFlyersTest, EachStateMeetsItsSitesInOrder) {
    struct Case {
        std::uint32_t behaviour;
        std::int32_t state;
        std::int16_t step;
        std::vector<std::uint32_t> sites;
    };
    using namespace site;
    const Case cases[] = {
        {kKind287, 1, 0, {kFlyerWanderDecaySite, kFlyerWanderClearSite, kFlyerWanderHeightSite}},
        {kKind287, 2, 0, {kFlyerTurnYawSite, kFlyerTurnDecaySite, kFlyerTurnClearSite, kFlyerTurnHeightSite}},
        {kKind287, 3, 0, {kFlyerFaceRiseSite, kFlyerFaceYawSite, kFlyerEngageClearSite, kFlyerEngageHeightSite}},
        {kKind287, 3, 3, {kFlyerDiveSinkSite, kFlyerEngageClearSite, kFlyerEngageHeightSite}},
        {kKind287,
         4,
         0,
         {kFlyerSpinHeadingSite, kFlyerSpinYawSite, kFlyerSpinDecaySite, kFlyerSpinClearSite, kFlyerSpinHeightSite}},
        {kKind287,
         10,
         0,
         {kFlyerShrinkSite, kFlyerShrinkFloorSite, kFlyerShrinkYSite, kFlyerShrinkZSite, kFlyerTumbleSite}},
        {kKind289, 1, 0, {kSinkerDescendSite}},
        {kKind289, 2, 0, {kSinkerWanderDecaySite, kSinkerWanderClearSite, kSinkerWanderHeightSite}},
        {kKind289, 3, 0, {kSinkerTurnYawSite, kSinkerTurnDecaySite, kSinkerTurnClearSite, kSinkerTurnHeightSite}},
        {kKind289, 4, 1, {kSinkerBackOffRiseSite, kSinkerEngageClearSite, kSinkerEngageHeightSite}},
        {kKind289, 4, 2, {kSinkerSideStepRiseSite, kSinkerEngageClearSite, kSinkerEngageHeightSite}},
        {kKind289,
         10,
         0,
         {kSinkerShrinkSite, kSinkerShrinkFloorSite, kSinkerShrinkYSite, kSinkerShrinkZSite, kSinkerTumbleSite}},
    };
    second = 0.0f;  // the ceiling is always near: every hover step clears
    player_distance = 100.0f;
    for (const Case& c : cases) {
        object.state = c.state;
        work.first_call = 1;
        work.counter[1] = c.step;
        work.counter[2] = 30;  // the turn's timer has passed 30
        object.scale_x = 0.12f;
        object.y = 0.0f;
        here_ground = -1000.0f;
        g_world_equation_sites.clear();
        tick(c.behaviour);
        EXPECT_EQ(g_world_equation_sites, c.sites) << std::hex << c.behaviour << " " << c.state << " " << c.step;
    }
}

TEST_F(HoveringFlyersTest, ANonzeroEntryHookSkipsTheWholeFrame) {
    velm_native_enemy_update.install(
        [](std::uint8_t*, guest_context*, std::uint32_t, std::uint32_t, guest_func) { return true; });
    for (const std::uint32_t behaviour : {kKind287, kKind289}) {
        object.state = 1;
        work.first_call = 0;
        tick(behaviour);
        EXPECT_EQ(work.first_call, 0);
    }
}

}  // namespace section32_flyers_test
