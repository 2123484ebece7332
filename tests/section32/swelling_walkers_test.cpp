// Kinds 293 and 295, the walkers that swell and burst, on the object library stood in: the burst's
// groups and its end, the hit that restarts it, kind 295's burst near the player, the turn's order
// of steps, and the native sites in the order the routines meet them.
#include "game/section32/swelling_walkers.h"
#include "game/section32/addresses.h"
#include "game/section32/hook_sites.h"
#include "section32_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section32_swelling_test {

using namespace section32_test;
using namespace game::section32;
using stage_overlay_test::g_world_equation_sites;

constexpr std::uint32_t kKind293 = fn::velm_s32_k293_update;
constexpr std::uint32_t kKind295 = fn::velm_s32_k295_update;
constexpr std::uint32_t kMessage293 = fn::velm_s32_k293_message;
constexpr std::uint32_t kMessage295 = fn::velm_s32_k295_message;

class SwellingWalkersTest : public Section32World {
protected:
    SwellingWalkersTest() {
        // The object's own place through its frame: the matrix calls recorded, the point answered.
        stand_ins({fn0::velm_mtxf_rotate_axis, fn0::velm_mtxf_translate, fn0::velm_mtxf_multiply});
        stand_in(fn0::velm_mtxf_transform_point, [this](std::uint8_t* r, guest_context* c) {
            const GuestArgs args{r, c};
            mem.set_f32(args.u32(4), 1.5f);
            mem.set_f32(args.u32(5), 2.5f);
            mem.set_f32(args.u32(6), 3.5f);
        });
        stand_in(fn3::velm_object_set_velocity_from_heading,
                 [this](std::uint8_t*, guest_context*) { moved_along.push_back(work.heading); });
        object.scale_x = 1.0f;
        object.scale_y = 1.0f;
        object.scale_z = 1.0f;
        object.rotation_y = 75.0f;
    }
    std::vector<float> moved_along;
};

// 1 + 0.04 a frame for 21 frames in single precision is 1.8399992 (0x3FEB8518).
TEST_F(SwellingWalkersTest, KindTwoNinetyThreeBurstsIntoTheGroupsItsParameterPicksAndEndsOnItsTwentySeventhFrame) {
    struct Case {
        std::int16_t parameter;
        std::uint32_t second;
    };
    const Case cases[] = {{1, 0x80222D40}, {0, 0x80222CC0}, {2, 0x80222CC0}, {-1, 0x80222CC0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter);
        groups.clear();
        const std::size_t before = destroyed();
        object.scale_x = 1.0f;
        object.scale_y = 1.0f;
        object.scale_z = 1.0f;
        work.counter[kBurstGroupParameter] = c.parameter;
        enter(3);
        for (int frame = 1; frame <= 26; ++frame) {
            tick(kKind293);
            if (frame == 21) {
                EXPECT_TRUE(groups.empty());
            }
        }
        ASSERT_EQ(groups.size(), 1u) << "the burst group on the 22nd frame, at c = 21";
        EXPECT_EQ(groups[0].list, 0x80222E4Cu);
        EXPECT_EQ(groups[0].x, 1.5f);
        EXPECT_EQ(groups[0].y, 2.5f);
        EXPECT_EQ(groups[0].z, 3.5f);
        EXPECT_EQ(groups[0].yaw, 75.0f);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(object.scale_x)), 0x3FEB8518u);
        EXPECT_EQ(object.scale_y, object.scale_x);
        EXPECT_EQ(object.scale_z, object.scale_x);
        EXPECT_EQ(destroyed(), before);
        object.x = 900.0f;  // the second group comes where it burst
        tick(kKind293);
        ASSERT_EQ(groups.size(), 2u);
        EXPECT_EQ(groups[1].list, c.second);
        EXPECT_EQ(groups[1].x, 1.5f);
        EXPECT_EQ(groups[1].y, 2.5f);
        EXPECT_EQ(groups[1].z, 3.5f);
        EXPECT_EQ(groups[1].yaw, 75.0f);
        EXPECT_EQ(destroyed(), before + 1);
        EXPECT_EQ(work.counter[0], 26) << "no count into the released record";
    }
}

// A hit during the burst starts its count again from the size it reached: 10 frames to 1.3999996,
// then 21 more to 2.2399988 (0x400F5C24).
TEST_F(SwellingWalkersTest, AHitRestartsTheBurstFromTheSizeItReached) {
    enter(3);
    for (int frame = 1; frame <= 10; ++frame) {
        tick(kKind293);
    }
    work.hit_flash = 0;
    touch(kMessage293, 1);
    EXPECT_EQ(object.state, 3);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.hit_flash, 0) << "kind 293 does not flash";
    for (int frame = 1; frame <= 26; ++frame) {
        tick(kKind293);
    }
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(object.scale_x)), 0x400F5C24u);
    EXPECT_EQ(groups.size(), 1u);
    EXPECT_EQ(destroyed(), 0u);
    tick(kKind293);
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(SwellingWalkersTest, TheContactRoutinesSendBothKindsIntoTheBurst) {
    struct Case {
        std::uint32_t routine;
        std::int32_t code;
        std::int32_t state;
        std::int16_t flash;
    };
    const Case cases[] = {{kMessage293, 1, 3, 4},  {kMessage293, 0, 3, 0}, {kMessage293, 2, 1, 4},
                          {kMessage295, 1, 3, 30}, {kMessage295, 0, 3, 0}, {kMessage295, 3, 1, 4}};
    for (const Case& c : cases) {
        object.state = 1;
        work.first_call = 1;
        work.hit_flash = 4;
        touch(c.routine, c.code);
        EXPECT_EQ(object.state, c.state) << std::hex << c.routine << " " << c.code;
        EXPECT_EQ(work.hit_flash, c.flash) << std::hex << c.routine << " " << c.code;
        EXPECT_EQ(work.first_call, c.state == 3 ? 0 : 1) << std::hex << c.routine << " " << c.code;
    }
}

TEST_F(SwellingWalkersTest, KindTwoNinetyFiveBurstsNearThePlayerAndEndsOnItsTwentyFourthFrame) {
    enter(2);
    player_distance = 450.0f;
    tick(kKind295);
    EXPECT_EQ(object.state, 2);
    player_distance = 299.0f;
    tick(kKind295);
    EXPECT_EQ(object.state, 3);
    EXPECT_EQ(work.hit_flash, 30);
    for (int frame = 1; frame <= 23; ++frame) {
        tick(kKind295);
    }
    EXPECT_TRUE(groups.empty());
    EXPECT_EQ(destroyed(), 0u);
    tick(kKind295);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, 0x80222E78u);
    EXPECT_EQ(groups[0].x, 1.5f);
    EXPECT_EQ(groups[0].yaw, 0.0f);
    EXPECT_EQ(destroyed(), 1u);
}

// Kind 293 walks along the heading it had, then turns; kind 295 turns first. Either way the frame
// that completes the turn keeps its velocity.
TEST_F(SwellingWalkersTest, TheTurnWalksBeforeOrAfterItsStepAndKeepsItsVelocityAtTheEnd) {
    for (const std::uint32_t behaviour : {kKind293, kKind295}) {
        moved_along.clear();
        object.rotation_y = 10.0f;
        work.counter[2] = 0;
        seed(1);  // x = 548: (2 * 548) >> 16 = 0, the step +10
        enter(1);
        tick(behaviour);
        ASSERT_EQ(moved_along.size(), 1u);
        EXPECT_EQ(moved_along[0], behaviour == kKind293 ? 10.0f : 20.0f) << std::hex << behaviour;
        EXPECT_EQ(work.heading, 20.0f);
        work.velocity_x = 5.0f;
        work.counter[3] = 15;  // the next step turns 20 in all, past the limit
        tick(behaviour);
        EXPECT_EQ(object.state, 2) << std::hex << behaviour;
        EXPECT_EQ(work.heading, 25.0f) << "10 and the limit";
        EXPECT_EQ(work.velocity_x, 5.0f) << std::hex << behaviour;
    }
}

TEST_F(SwellingWalkersTest, TheChaseTurnsBackToTheWalkingTurnAfterFourHundredUnitsOutOfRange) {
    enter(2);
    tick(kKind293);  // set-up: 15 a frame
    work.counter[0] = 385;
    tick(kKind293);
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(work.counter[0], 400);
    tick(kKind293);  // 415
    EXPECT_EQ(object.state, 1);
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(work.counter[2], 1);
}

TEST_F(SwellingWalkersTest, EachStateMeetsItsSitesInOrder) {
    struct Case {
        std::uint32_t behaviour;
        std::int32_t state;
        std::vector<std::uint32_t> sites;
    };
    using namespace site;
    const Case cases[] = {
        {kKind293, 1, {kSwellerTurnedSite, kSwellerTurnSite, kSwellerTurnYawSite}},
        {kKind293, 2, {kSwellerChaseSite, kSwellerChaseYawSite}},
        {kKind293, 3, {kSwellerSwellSite, kSwellerSwellYSite, kSwellerSwellXSite}},
        {kKind295, 1, {kBursterTurnedSite, kBursterTurnSite, kBursterTurnYawSite}},
        {kKind295, 2, {kBursterChaseSite, kBursterChaseYawSite}},
        {kKind295, 3, {kBursterSwellSite, kBursterSwellYSite, kBursterSwellXSite}},
    };
    player_distance = 500.0f;
    for (const Case& c : cases) {
        object.state = c.state;
        work.first_call = 1;
        work.counter[0] = 0;
        work.counter[3] = 170;
        g_world_equation_sites.clear();
        tick(c.behaviour);
        EXPECT_EQ(g_world_equation_sites, c.sites) << std::hex << c.behaviour << " " << c.state;
    }
}

}  // namespace section32_swelling_test
