// Section 34's main creature: its creation, its message routine and frame, and its roaming state,
// on the object library stood in (twin_world.h). Expected floats come from
// twin_expected_values.py, which does each step in single precision as the routine's step says.
#include "game/section34/creature.h"
#include "game/section01/game_state.h"
#include "game/section34/pending.h"
#include "game/section34/shared_routines.h"
#include "game/section_definitions.h"
#include "twin_world.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace creature_test {

using namespace twin_test;
namespace fn34 = game::section34::fn;
namespace site34 = game::section34::site;

constexpr std::uint32_t kMessage = 0x802229F0;
constexpr std::uint32_t kStrideAcceleration = 0x80229448;

class CreatureTest : public TwinWorld {
protected:
    CreatureTest() : TwinWorld(velm_section34_definition(), kSection34Tables) {
        work.counter[5] = 100;  // +0x3E, no hit part
        work.counter[6] = 0;    // +0x40
        work.counter[8] = -1;   // +0x44
    }
    void frame() { call().call(velm_s34_remaining_80228994); }
    void roam() { call().call(velm_s34_remaining_80222F90); }
    std::int16_t hit_part() const { return work.counter[5]; }
    std::int16_t phase_request() const { return work.counter[6]; }
    std::int16_t animation_request() const { return work.counter[8]; }
};

TEST_F(CreatureTest, TheSpawnMakesTheCreatureWithBothCompanionsAndOpensTheGauge) {
    const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
    spawn.x = -40;
    spawn.y = 15;
    spawn.z = 220;
    spawn.parameter[0] = 90;
    const velm_object_record creature{mem, stage_overlay_test::child_pool::kGroupRecord};
    const velm_object_work creature_work{mem, kGroupWork};
    creature.state = 1;
    creature.x = -40.0f;
    creature.y = 15.0f;
    creature.z = 220.0f;
    creature_work.hit_points = 21;
    creature_work.counter[7] = 5;
    child_hit_points = {11, 9};
    call().call(velm_s34_k410_spawn);

    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, 0x8022927Cu);
    EXPECT_EQ(groups[0].x, -40.0f);
    EXPECT_EQ(groups[0].y, 15.0f);
    EXPECT_EQ(groups[0].z, 220.0f);
    EXPECT_EQ(groups[0].yaw, 90.0f);
    EXPECT_EQ(creature_work.counter[5], 100);
    EXPECT_EQ(creature_work.counter[6], 0);
    EXPECT_EQ(creature_work.counter[7], 0);
    EXPECT_EQ(creature_work.counter[8], -1);
    EXPECT_EQ(creature.state, 2);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].list, 0x80228DA4u);
    EXPECT_EQ(created[1].list, 0x80228EC4u);
    for (std::uint32_t i = 0; i < 2; ++i) {
        EXPECT_EQ(created[i].parent, creature.address());
        EXPECT_EQ(created[i].index, i);
        EXPECT_EQ(created[i].x, -40.0f);
        EXPECT_EQ(created[i].y, 15.0f);
        EXPECT_EQ(created[i].yaw, 0.0f);
    }
    const auto scripts = calls_to(fn0::velm_object_part_start_sprite_anim);
    ASSERT_EQ(scripts.size(), 4u);
    for (std::uint32_t k = 0; k < 4; ++k) {
        EXPECT_EQ(scripts[k].args[0], creature.address());
        EXPECT_EQ(scripts[k].args[1], 2 + k);
        EXPECT_EQ(scripts[k].args[2], 0x802291EC + 12 * k);
    }
    const auto gauge = calls_to(fn3::velm_gauge_open);
    ASSERT_EQ(gauge.size(), 1u);
    EXPECT_EQ(gauge[0].args, (std::array<std::uint32_t, 4>{41, 255, 0, 0}));
}

TEST_F(CreatureTest, TheSpawnMakesNothingOnceItsFlagIsSetOrWhenThePoolIsFull) {
    pool_full = true;
    call().call(velm_s34_k410_spawn);
    EXPECT_TRUE(created.empty());
    EXPECT_TRUE(calls_to(fn3::velm_gauge_open).empty());
    pool_full = false;
    groups.clear();
    call().arg(123u).call_at(game::section01::fn::velm_event_flag_set);
    call().call(velm_s34_k410_spawn);
    EXPECT_TRUE(groups.empty());
    EXPECT_TRUE(created.empty());
}

TEST_F(CreatureTest, TheHitPointRoutineTakesOneUntilNoneAreLeft) {
    for (const auto [before, after, result] :
         std::to_array<std::array<std::int16_t, 3>>({{3, 2, 2}, {1, 0, 0}, {0, 0, 0}, {-4, -4, 0}})) {
        work.hit_points = before;
        EXPECT_EQ(call().arg(object.address()).call(velm_s34_lose_hit_point).s_v0(), result) << before;
        EXPECT_EQ(work.hit_points, after) << before;
    }
}

// One message: the contact code, the hit index and the state it finds, and what it leaves.
struct MessageCase {
    const char* what;
    std::int32_t code;
    std::int32_t hit;
    std::int32_t state;
    std::array<std::int16_t, 3> hit_points;  // creature, companion 0, companion 1
    std::int32_t state_after;
    std::int16_t hit_part;
    std::int16_t request;
    std::array<std::uint8_t, 3> blocks;
    std::array<std::int16_t, 3> flashes;
};

TEST_F(CreatureTest, TheMessageRoutineMarksShieldsFlashesAndRequestsByTheTotal) {
    const MessageCase cases[] = {
        {"a companion hit", 1, 0, 2, {20, 12, 10}, 2, 0, 0, {1, 0, 1}, {0, 30, 0}},
        {"the creature hit", 1, -1, 3, {20, 12, 10}, 3, -1, 0, {0, 1, 1}, {30, 0, 0}},
        {"a hit in the arena flight", 1, 1, 5, {20, 12, 10}, 5, 100, 0, {0, 0, 0}, {0, 0, 30}},
        {"a satellite hit", 1, 7, 2, {20, 12, 10}, 2, 100, 0, {0, 0, 0}, {0, 0, 0}},
        {"the total reaches 39", 1, -1, 2, {17, 12, 10}, 2, -1, 1, {0, 1, 1}, {30, 0, 0}},
        {"the total reaches 34", 1, 0, 4, {12, 12, 10}, 4, 0, 2, {1, 0, 1}, {0, 30, 0}},
        {"40 to 38 in one message", 1, -1, 7, {19, 12, 8}, 7, 100, 0, {0, 0, 0}, {30, 30, 0}},
        {"a pursuit hit on the creature", 1, 1, 7, {20, 12, 10}, 7, 100, 0, {0, 0, 0}, {30, 0, 30}},
        {"a pursuit hit on its last point", 1, 1, 8, {1, 12, 10}, 10, 100, 0, {0, 0, 0}, {0, 0, 30}},
        {"companion 0 falls", 0, 0, 2, {20, 0, 10}, 2, 100, 4, {1, 0, 1}, {0, 0, 0}},
        {"companion 1 falls", 0, 1, 3, {20, 12, 0}, 3, 100, 3, {1, 1, 0}, {0, 0, 0}},
        {"companion 0 falls in the pursuit", 0, 0, 7, {20, 0, 10}, 10, 100, 0, {1, 0, 0}, {0, 0, 0}},
        {"the creature falls in the pursuit", 0, -1, 7, {0, 12, 10}, 10, 100, 0, {0, 0, 0}, {0, 0, 0}},
        {"a blocked contact", 2, -1, 2, {20, 12, 10}, 2, 100, 0, {0, 0, 0}, {0, 0, 0}},
    };
    for (const MessageCase& c : cases) {
        work.child[0] = -1;
        work.child[1] = -1;
        next_child_slot = stage_overlay_test::child_pool::kFirstChildSlot;
        const auto [c0, c1] = give_companions(c.hit_points[1], c.hit_points[2]);
        object.state = c.state;
        work.first_call = 1;
        work.hit_points = c.hit_points[0];
        work.hit_flash = 0;
        work.contact_handling = 0;
        work.counter[5] = 100;
        work.counter[6] = 0;
        touch(kMessage, c.code, c.hit);
        EXPECT_EQ(object.state, c.state_after) << c.what;
        EXPECT_EQ(hit_part(), c.hit_part) << c.what;
        EXPECT_EQ(phase_request(), c.request) << c.what;
        EXPECT_EQ((std::array<std::uint8_t, 3>{block(object.address()), block(c0), block(c1)}), c.blocks) << c.what;
        EXPECT_EQ((std::array<std::int16_t, 3>{work.hit_flash, work_at(c0).hit_flash, work_at(c1).hit_flash}),
                  c.flashes)
            << c.what;
        if (c.state_after != c.state) {
            EXPECT_EQ(work.first_call, 0) << c.what;
        }
    }
}

TEST_F(CreatureTest, ACompanionsFallLetsTheSatellitesGoAndTheCreaturesOwnEndsItOutsideThePursuits) {
    give_companions(0, 10);
    std::vector<std::uint32_t> satellites;
    for (std::uint32_t i = 6; i <= 9; ++i) {
        satellites.push_back(make_child(object, i));
    }
    object.state = 2;
    touch(kMessage, 0, 0);
    for (const std::uint32_t s : satellites) {
        EXPECT_EQ((velm_object_record{mem, s}.state), 10);
    }
    const auto detached = calls_to(fn3::velm_object_detach_child);
    ASSERT_EQ(detached.size(), 4u);
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(detached[i].args[1], 6 + i);
    }

    for (const std::int32_t state : {3, 9}) {
        object.state = state;
        work.first_call = 1;
        work.hit_flash = 5;
        work.value_float[12] = 0.0f;
        touch(kMessage, 0, -1);
        EXPECT_EQ(object.state, 11);
        EXPECT_EQ(work.first_call, 0);
        EXPECT_EQ(work.hit_flash, 0);
        // In the final cycle the defeat takes no mark of the creature's own end.
        EXPECT_EQ(work.value_float[12], state == 9 ? 0.0f : 1.0f) << state;
    }
}

// A child slot may still name a record the pool has released since (no work block): that child is
// gone, and nothing is read or written through the empty work pointer.
TEST_F(CreatureTest, AChildSlotNamingAReleasedRecordCountsAsEmpty) {
    const auto [c0, c1] = give_companions(12, 10);
    velm_object_record{mem, c1}.work = 0;
    velm_object_record{mem, c1}.state = 0;
    work.hit_points = 20;
    object.state = 2;
    touch(kMessage, 1, -1);
    EXPECT_EQ(block(c0), 1);
    EXPECT_EQ(phase_request(), 0);
    object.state = 50;
    frame();
    EXPECT_EQ(calls_to(fn3::velm_gauge_set_value).back().args[0], 32u);
}

TEST_F(CreatureTest, TheFrameShowsTheTotalRunsTheStateAndAppliesItsAnimationRequest) {
    give_companions(12, 10);
    work.hit_points = 20;
    object.state = 7;
    work.first_call = 1;
    work.counter[0] = 99;  // a sub-step past the pursuit's: only its tail runs
    work.counter[8] = 7;
    frame();
    EXPECT_EQ(calls_to(fn3::velm_object_set_vertical_velocity_from_pitch).size(), 1u) << "the pursuit ran";
    ASSERT_EQ(calls_to(fn3::velm_gauge_set_value).size(), 1u);
    EXPECT_EQ(calls_to(fn3::velm_gauge_set_value)[0].args[0], 42u);
    EXPECT_EQ(animation_request(), -1);
    EXPECT_TRUE(animations_started().empty());

    // In the final cycle the gauge shows the creature alone; a segment shows nothing.
    object.state = 9;
    frame();
    EXPECT_EQ(calls_to(fn3::velm_gauge_set_value).back().args[0], 20u);
    object.state = 100;
    work.parent = -1;
    frame();
    EXPECT_EQ(calls_to(fn3::velm_gauge_set_value).size(), 2u);
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(CreatureTest, ARequestOfTheStateIsAppliedHeldAndTheDefeatEndsTheFrameAtOnce) {
    object.state = 2;
    object.x = 5000.0f;  // far from the player, a stride
    player_distance = 5000.0f;
    player_angle = 100.0f;
    frame();
    // The stride's reset aims at the player: direction 8 from facing 0 toward 100.
    ASSERT_EQ(animations_started(), (std::vector<std::uint32_t>{8}));
    const auto held = calls_to(fn0::velm_object_part_set_anim_hold);
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].args[0], object.address());
    EXPECT_EQ(held[0].args[1], 0u);
    EXPECT_EQ(held[0].args[2], 1u);
    object.state = 11;
    work.first_call = 0;
    work.counter[5] = -1;
    work.hit_flash = 0;
    work.counter[8] = 7;
    frame();
    // The defeat ran its first frame, and the frame's tail neither played the request nor touched
    // the hit part.
    EXPECT_EQ(work.speed, 15.0f);
    EXPECT_EQ(calls_to(fn0::velm_object_part_set_anim_hold).size(), 1u);
    EXPECT_EQ(animations_started().size(), 1u);
    EXPECT_EQ(hit_part(), -1);
}

TEST_F(CreatureTest, TheHitPartIsLiftedOnceItsFlashRunsBelowThree) {
    const auto [c0, c1] = give_companions(12, 10);
    object.state = 50;  // no routine runs
    for (const std::uint32_t r : {object.address(), c0, c1}) {
        work_at(r).contact_handling = 1;
    }
    work.counter[5] = 0;
    work_at(c0).hit_flash = 3;
    frame();
    EXPECT_EQ(hit_part(), 0);
    EXPECT_EQ(block(object.address()), 1);
    work_at(c0).hit_flash = 2;
    frame();
    EXPECT_EQ(hit_part(), 100);
    EXPECT_EQ((std::array<std::uint8_t, 3>{block(object.address()), block(c0), block(c1)}),
              (std::array<std::uint8_t, 3>{}));

    // A marked companion whose slot is empty keeps the mark.
    work.counter[5] = 1;
    work.child[1] = -1;
    frame();
    EXPECT_EQ(hit_part(), 1);
}

TEST_F(CreatureTest, AStrideAcceleratesFifteenFramesAndBrakesFiveTowardThePlayer) {
    set_double(kStrideAcceleration, 0.3);
    object.state = 2;
    work.first_call = 0;
    player_angle = 100.0f;
    for (int i = 0; i < 21; ++i) {
        roam();
    }
    const std::vector<std::uint32_t> expected{std::bit_cast<std::uint32_t>(-3.0f),
                                              0x4124CCCD,
                                              0x4129999A,
                                              0x412E6667,
                                              0x41333334,
                                              0x41380001,
                                              0x413CCCCE,
                                              0x4141999B,
                                              0x41466668,
                                              0x414B3335,
                                              0x41500002,
                                              0x4154CCCF,
                                              0x4159999C,
                                              0x415E6669,
                                              0x41633336,
                                              0x41680003,
                                              0x41380003,
                                              0x41080003,
                                              0x40B00006,
                                              0x4020000C,
                                              0xBEFFFFA0};
    EXPECT_EQ(values_at(site34::kStrideSpeedSite), expected);
    EXPECT_EQ(work.speed, 10.0f);
    EXPECT_EQ(work.heading, 100.0f);
    EXPECT_EQ(object.rotation_y, 0.0f);
    // Aimed again at the stride's end: direction 8 from facing 0 toward 100.
    EXPECT_EQ(work.counter[3], 8);
    EXPECT_EQ(work.counter[8], 8);
    // A trail every second frame at height 50, which the stood-in pool answers with one record.
    EXPECT_EQ(groups.size(), 10u);
    EXPECT_EQ(groups[0].list, 0x80228FECu);
    EXPECT_EQ(groups[0].y, 50.0f);
    EXPECT_EQ((velm_object_work{mem, kGroupWork}.speed), 10.0f);
}

TEST_F(CreatureTest, ThePlayerNearAtAStridesEndSendsTheCreatureToItsLaunchAndCountsTheEncounter) {
    object.state = 2;
    object.rotation_y = 30.0f;
    work.first_call = 0;
    player_distance = 499.0f;
    roam();
    EXPECT_EQ(object.state, 4);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.counter[7], 1);
    EXPECT_EQ(work.speed, 0.0f);
    EXPECT_EQ(work.heading, 30.0f);
}

TEST_F(CreatureTest, ThePhaseRequestsLeaveOnTheEntryFrameWithNothingLaidOrTested) {
    for (const auto [request, state] : std::to_array<std::array<std::int16_t, 2>>({{1, 5}, {3, 7}, {4, 8}})) {
        object.state = 2;
        work.first_call = 0;
        work.counter[6] = request;
        work.speed = 7.0f;
        work.velocity_x = 1.0f;
        roam();
        EXPECT_EQ(object.state, state);
        EXPECT_EQ(work.first_call, 0);
        EXPECT_EQ(work.speed, 0.0f);
        EXPECT_EQ(work.velocity_x, 0.0f);
    }
    EXPECT_TRUE(groups.empty());
    EXPECT_TRUE(calls_to(fn3::velm_s3_demo_801E7B78).empty());
}

TEST_F(CreatureTest, TwoEncountersGiveTheCornerRunAlongXThenZIntoTheCharge) {
    object.state = 2;
    work.first_call = 0;
    work.counter[7] = 2;
    mem.set_f32(game::section03::kPlayerCopyX, 0.0f);  // x = 0 counts as the positive side
    mem.set_f32(game::section03::kPlayerCopyZ, -80.0f);
    object.x = 200.0f;
    object.z = -300.0f;
    roam();  // the corner: (-600, 600)
    EXPECT_EQ(work.value_float[4], -600.0f);
    EXPECT_EQ(work.value_float[5], 600.0f);
    roam();  // along x first
    EXPECT_EQ(work.heading, 270.0f);
    EXPECT_EQ(work.counter[1], 0);
    for (int i = 0; i < 20; ++i) {
        roam();
    }
    EXPECT_EQ(work.speed, 40.0f);
    EXPECT_EQ(values_at(site34::kCornerSpeedSite).size(), 15u);
    object.x = -560.0f;
    roam();  // arrived within 50: slowing animation, then waits for it
    EXPECT_EQ(work.counter[0], 3);
    EXPECT_EQ(work.speed, 10.0f);
    ended = 1;
    roam();
    ended = 0;
    roam();  // on x's side: along z
    EXPECT_EQ(work.counter[1], 1);
    EXPECT_EQ(work.heading, 0.0f);
    object.z = 580.0f;
    roam();
    ended = 1;
    roam();
    const std::size_t trails = groups.size();
    roam();  // both sides reached: the frame ends there
    EXPECT_EQ(work.counter[0], 4);
    EXPECT_EQ(groups.size(), trails);
    corner_angle = 315.5f;
    roam();
    EXPECT_EQ(object.state, 3);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.counter[7], 0);
    EXPECT_EQ(work.counter[2], 135);  // the direction from the corner to the centre
}

TEST_F(CreatureTest, ABlockedMoveTakesTheBouncedHeading) {
    object.state = 2;
    work.first_call = 0;
    blocked = 1;
    bounced = 222.0f;
    roam();
    EXPECT_EQ(work.heading, 222.0f);
}

}  // namespace creature_test
