// The creature's states: the sway's spit and its wait for the stage request, the leap, the swim
// up, the orbit at radius 600 with its 90-frame laps and its spawns, the stage change's exact
// frames and the defeat's shudder, bounces and topple.
#include "game/section36/creature_course.h"
#include "game/section36/creature_orbits.h"
#include "section36_world.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace section36_states_test {
namespace {

using namespace section36_test;
using namespace game::section36;

class Section36States : public Section36World {
protected:
    Section36States() { creature().hit_points = 20; }
    void run(std::uint32_t routine, std::uint32_t ticks = 1) {
        for (std::uint32_t i = 0; i < ticks; ++i) {
            call().call_at(routine);
        }
    }
    // The creature freshly in orbit state `state`, its lap about to end at angle `angle` (after the
    // tick's step of +1), facing 200, its follower part present and its animation over: the spawn
    // follows on the same tick.
    void at_lap_end(std::int32_t state, std::int16_t angle, std::uint32_t free_entries) {
        for (std::uint32_t i = 0; i < 15; ++i) {
            work.child[i] = -1;
        }
        next_child_slot = stage_overlay_test::child_pool::kFirstChildSlot;
        make_child(object, kFollowerEntry);
        occupy_minions(free_entries);
        object.state = state;
        work.first_call = 1;
        creature().phase = 0;
        creature().lap_frames = 89;
        creature().count = static_cast<std::int16_t>(angle - 1);
        // State 7 keeps its direction where the others keep theirs and counts its volleys there.
        creature().direction = static_cast<std::int16_t>(state == kOrbitC ? 0 : 1);
        creature().flag = static_cast<std::int16_t>(state == kOrbitC || state == kOrbitB ? 1 : 0);
        creature().tally = 0;
        creature().stage_request = 0;
        object.rotation_y = 200.0f;
        ended = 1;
        created.clear();
    }
    float spit_frame = 3.0f;
    static std::uint32_t orbit_routine(std::int32_t state) {
        switch (state) {
            case kOrbitA:
                return fn::velm_s36_creature_orbit_a;
            case kOrbitB:
                return fn::velm_s36_creature_orbit_b;
            case kOrbitC:
                return fn::velm_s36_creature_orbit_c;
            default:
                return fn::velm_s36_creature_orbit_d;
        }
    }
};

TEST_F(Section36States, TheSwaySpitsAtFrameThreeAndLeavesOnlyAtItsAnimationsEnd) {
    object.state = kSway;
    work.first_call = 0;
    object.rotation_y = 30.0f;
    mem.set_f64(kSwayFactor, 0.25);
    sine = 0.5f;
    answer_float(fn0::velm_object_part_get_anim_time, spit_frame);
    creature().stage_request = 1;
    run(fn::velm_s36_creature_sway);
    // Counter 10, its sine taken of 10 x 0.25; yaw 30 + 45 x 0.5.
    ASSERT_EQ(sine_arguments.size(), 1u);
    EXPECT_EQ(sine_arguments[0], 2.5f);
    EXPECT_EQ(creature().phase, 10);
    EXPECT_EQ(creature().heading, 52.5f);
    EXPECT_EQ(object.rotation_y, 52.5f);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, kShotList);
    const auto spat = calls_to(fn0::velm_object_play_sound);
    ASSERT_EQ(spat.size(), 1u);
    EXPECT_EQ(spat[0].args[2], 218u);
    EXPECT_EQ(spat[0].args[3], 1u);
    EXPECT_EQ(object.state, kSway);

    spit_frame = 3.5f;
    std::int16_t highest = 0;
    for (int i = 0; i < 40; ++i) {
        run(fn::velm_s36_creature_sway);
        highest = std::max<std::int16_t>(highest, creature().phase);
    }
    EXPECT_EQ(highest, 350);
    EXPECT_EQ(groups.size(), 1u);
    EXPECT_EQ(object.state, kSway);
    ended = 1;
    run(fn::velm_s36_creature_sway);
    EXPECT_EQ(object.state, kLeap);
    EXPECT_EQ(work.first_call, 0);
}

TEST_F(Section36States, TheLeapOpensTheGateAndDivesIntoTheHiddenWait) {
    object.state = kLeap;
    work.first_call = 0;
    aim = 12.5f;
    run(fn::velm_s36_creature_leap);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].index, kGateEntry);
    EXPECT_EQ(created[0].list, kGateList);
    EXPECT_EQ(created[0].x, 0.0f);
    EXPECT_EQ(created[0].y, 160.0f);
    EXPECT_EQ(created[0].z, 790.0f);
    EXPECT_EQ(creature().heading, 12.5f);
    EXPECT_EQ(creature().speed, 13.0f);
    EXPECT_EQ(creature().vertical_velocity, 24.0f);
    object.y = -0.5f;
    run(fn::velm_s36_creature_leap);
    EXPECT_EQ(object.state, kResurface);
    EXPECT_EQ(creature().speed, 0.0f);
    EXPECT_EQ(creature().vertical_velocity, 0.0f);
    const auto hidden = calls_to(fn0::velm_object_part_set_hidden);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].args[2], 1u);
}

TEST_F(Section36States, TheSwimUpWaitsForTheGateThenStopsAtSixHundredEitherSide) {
    object.state = kResurface;
    work.first_call = 0;
    run(fn::velm_s36_creature_resurface, 50);
    EXPECT_EQ(object.x, 0.0f);
    EXPECT_EQ(object.y, 80.0f);
    EXPECT_EQ(object.z, 870.0f);
    EXPECT_EQ(creature().phase, 0);
    EXPECT_TRUE(created.empty());

    creature().phase = 1;
    run(fn::velm_s36_creature_resurface);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].index, kFollowerEntry);
    EXPECT_EQ(created[0].list, kFollowerList);
    EXPECT_EQ(creature().speed, 7.0f);
    run(fn::velm_s36_creature_resurface, 39);
    EXPECT_EQ(creature().phase, 2);
    EXPECT_EQ(creature().pitch, 320.0f);
    run(fn::velm_s36_creature_resurface);
    EXPECT_EQ(creature().phase, 3);
    EXPECT_EQ(creature().pitch, 0.0f);

    for (const float z : {-600.5f, 600.5f}) {
        object.z = z;
        run(fn::velm_s36_creature_resurface);
        EXPECT_EQ(object.state, kResurface) << z;
    }
    object.z = -600.0f;
    run(fn::velm_s36_creature_resurface);
    EXPECT_EQ(object.state, kOrbitA);
    EXPECT_EQ(object.z, 600.0f);
    EXPECT_EQ(creature().speed, 0.0f);
}

TEST_F(Section36States, TheOrbitTakesSineAndCosineOfTheWholeAngleAndTurnsAtTheLapsEnd) {
    occupy_minions(0);
    object.state = kOrbitA;
    work.first_call = 0;
    mem.set_f64(kOrbitFactorA, 0.5);
    sine = 0.25f;
    cosine = -0.75f;
    draws = {1};
    run(fn::velm_s36_creature_orbit_a);
    EXPECT_EQ(creature().direction, 1);
    EXPECT_EQ(creature().count, 1);
    ASSERT_EQ(sine_arguments.size(), 1u);
    EXPECT_EQ(sine_arguments[0], 0.5f);
    EXPECT_EQ(cosine_arguments[0], 0.5f);
    EXPECT_EQ(object.x, 150.0f);
    EXPECT_EQ(object.z, -450.0f);
    EXPECT_EQ(object.rotation_y, 181.0f);
    EXPECT_EQ(creature().sway_amount, 3.0f);
    EXPECT_EQ(creature().pitch, 10.0f);

    run(fn::velm_s36_creature_orbit_a, 89);
    // No entry is free: the lap ends with the turn at angle 90 and a new lap.
    EXPECT_EQ(creature().count, 90);
    EXPECT_EQ(sine_arguments.back(), 45.0f);
    EXPECT_EQ(creature().direction, -1);
    EXPECT_EQ(creature().lap_frames, 0);
    EXPECT_EQ(creature().phase, 0);
    run(fn::velm_s36_creature_orbit_a);
    EXPECT_EQ(creature().count, 89);
    EXPECT_TRUE(created.empty());
}

TEST_F(Section36States, AStageRequestLeavesTheOrbitForTheStageChangeOnlyDuringALap) {
    at_lap_end(kOrbitA, 20, 8);
    creature().phase = 2;
    creature().lap_frames = 90;
    creature().stage_request = 1;
    run(fn::velm_s36_creature_orbit_a);
    EXPECT_EQ(object.state, kOrbitA);
    creature().lap_frames = 5;
    run(fn::velm_s36_creature_orbit_a);
    EXPECT_EQ(object.state, kStageChange);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(creature().sway_amount, 0.0f);
}

// How many minions a lap's end makes in each orbit state for each count of free entries.
TEST_F(Section36States, EachOrbitSpawnsAsManyMinionsAsItsFreeEntriesAllow) {
    struct Case {
        std::int32_t state;
        std::size_t made[8];
    };
    const Case cases[] = {
        {kOrbitA, {0, 2, 2, 2, 2, 2, 2, 8}}, {kOrbitB, {0, 0, 0, 4, 4, 4, 4, 4}}, {kOrbitD, {0, 0, 0, 4, 4, 4, 4, 8}}};
    for (const Case& t : cases) {
        for (std::uint32_t free_entries = 1; free_entries <= 8; ++free_entries) {
            at_lap_end(t.state, 20, free_entries);
            run(orbit_routine(t.state), 2);
            EXPECT_EQ(created.size(), t.made[free_entries - 1]) << t.state << " " << free_entries;
            if (!created.empty()) {
                EXPECT_EQ(created[0].index, kFirstMinionEntry);
                EXPECT_EQ(created[0].y, object.y - 90.0f);
            }
        }
    }
}

TEST_F(Section36States, AllEightFreeGiveStateFiveItsFanOfOffsets) {
    at_lap_end(kOrbitA, 20, 8);
    run(fn::velm_s36_creature_orbit_a);
    // Offsets 70, 50, 30, 10, -70, -50, -30, -10 about the yaw 200.
    EXPECT_EQ(created_yaws(), (std::vector<float>{270.0f, 250.0f, 230.0f, 210.0f, 130.0f, 150.0f, 170.0f, 190.0f}));
    EXPECT_EQ(creature().phase, 2);
    EXPECT_EQ(creature().tally, 1);
    EXPECT_EQ(calls_to(fn3::velm_object_leave_group).size(), 8u);

    at_lap_end(kOrbitA, 20, 7);
    run(fn::velm_s36_creature_orbit_a, 2);
    EXPECT_EQ(created_yaws(), (std::vector<float>{230.0f, 170.0f}));
}

TEST_F(Section36States, StateEightFansItsMinionsAndAlternatesItsLists) {
    at_lap_end(kOrbitD, 20, 8);
    run(fn::velm_s36_creature_orbit_d, 2);
    EXPECT_EQ(created_yaws(), (std::vector<float>{130.0f, 150.0f, 170.0f, 190.0f, 210.0f, 230.0f, 250.0f, 270.0f}));
    EXPECT_EQ(created[0].list, kMinionListA);
    EXPECT_EQ(creature().flag, 1);

    at_lap_end(kOrbitD, 20, 5);
    creature().flag = 1;
    run(fn::velm_s36_creature_orbit_d, 2);
    EXPECT_EQ(created_yaws(), (std::vector<float>{140.0f, 180.0f, 220.0f, 260.0f}));
    EXPECT_EQ(created[0].list, kMinionListC);
    EXPECT_EQ(creature().flag, 0);
}

TEST_F(Section36States, BelowFiveHitPointsStateEightFiresAFanOfFiveAimedShots) {
    at_lap_end(kOrbitD, 20, 1);
    creature().hit_points = 4;
    player_pitch = 12.0f;
    // The spawn finds the pause over at once, so the fan follows on the lap's last tick.
    run(fn::velm_s36_creature_orbit_d);
    EXPECT_TRUE(created.empty());
    ASSERT_EQ(groups.size(), 5u);
    const float yaws[] = {140.0f, 170.0f, 200.0f, 230.0f, 260.0f};
    for (std::size_t j = 0; j < 5; ++j) {
        EXPECT_EQ(groups[j].list, kShotList);
        EXPECT_EQ(groups[j].yaw, yaws[j]) << j;
        EXPECT_EQ(groups[j].y, object.y - 100.0f);
    }
    EXPECT_EQ((velm_object_record{mem, stage_overlay_test::child_pool::kGroupRecord}.rotation_x), 12.0f);
    EXPECT_EQ(creature().phase, 0);
}

// State 6 climbs at sway 10 and pitch 270 until above 700, and turns against the player at a
// lap's end: away from the side the player stands on.
TEST_F(Section36States, StateSixRisesAboveSevenHundredAndTurnsAgainstThePlayer) {
    object.state = kOrbitB;
    work.first_call = 0;
    object.y = 650.0f;
    draws = {0};
    run(fn::velm_s36_creature_orbit_b);
    EXPECT_EQ(creature().direction, -1);
    EXPECT_EQ(creature().sway_amount, 10.0f);
    EXPECT_EQ(creature().pitch, 270.0f);
    EXPECT_EQ(creature().flag, 0);
    object.y = 700.5f;
    run(fn::velm_s36_creature_orbit_b);
    EXPECT_EQ(creature().flag, 1);
    EXPECT_EQ(creature().pitch, 280.0f);
    run(fn::velm_s36_creature_orbit_b);
    EXPECT_EQ(creature().sway_amount, 3.0f);

    struct Case {
        float player_angle;
        std::int16_t direction;
    };
    for (const Case t : {Case{100.0f, -1}, Case{350.0f, 1}}) {
        at_lap_end(kOrbitB, 20, 0);
        creature().direction = static_cast<std::int16_t>(-t.direction);
        aim = t.player_angle;
        run(fn::velm_s36_creature_orbit_b);
        EXPECT_EQ(creature().direction, t.direction) << t.player_angle;
        EXPECT_EQ(creature().lap_frames, 0);
    }
}

// State 7 spawns in two volleys ten frames apart; it leaves its spawning only on meeting a third
// free entry in the second volley, so with four free it stays there.
TEST_F(Section36States, StateSevenSpawnsInTwoVolleysAndWaitsWithoutAThirdFreeEntry) {
    for (const std::uint32_t free_entries : {6u, 4u}) {
        at_lap_end(kOrbitC, 20, free_entries);
        run(fn::velm_s36_creature_orbit_c);
        EXPECT_EQ(created_yaws(), (std::vector<float>{260.0f, 140.0f})) << free_entries;
        run(fn::velm_s36_creature_orbit_c, 9);
        EXPECT_EQ(created.size(), 2u) << free_entries;
        run(fn::velm_s36_creature_orbit_c);
        EXPECT_EQ(created_yaws(), (std::vector<float>{260.0f, 140.0f, 220.0f, 180.0f})) << free_entries;
        EXPECT_EQ(creature().phase, free_entries == 6 ? 2 : 1) << free_entries;
    }
    creature().stage_request = 1;
    run(fn::velm_s36_creature_orbit_c, 20);
    EXPECT_EQ(object.state, kOrbitC);
    EXPECT_EQ(created.size(), 4u);
}

// The stage change's three exact frames against the transition length, and the orbit that follows
// by the hit points left.
TEST_F(Section36States, TheStageChangeFadesChangesRoomAndStateAtItsExactFrames) {
    struct Case {
        std::int16_t hit_points;
        std::int32_t next;
        std::uint32_t room;
    };
    const Case cases[] = {{15, kOrbitB, kRoomAt15}, {11, kOrbitC, kRoomAt11}, {7, kOrbitD, kRoomAt7}};
    for (const Case& t : cases) {
        object.state = kStageChange;
        work.first_call = 0;
        creature().hit_points = t.hit_points;
        creature().mark = 60.0f;
        forget_calls();
        for (int n = 1; n <= 60; ++n) {
            run(fn::velm_s36_creature_stage_change);
            EXPECT_EQ(calls_to(fn0::velm_fade_out_start).size(), n >= 44 ? 1u : 0u) << n;
            EXPECT_EQ(calls_to(fn3::velm_world_request_room_change).size(), n >= 59 ? 1u : 0u) << n;
            EXPECT_EQ(object.state, n == 60 ? t.next : kStageChange) << n;
        }
        EXPECT_EQ(calls_to(fn3::velm_world_request_room_change)[0].args[0], t.room);
        const auto frozen = calls_to(fn3::velm_objects_set_frozen_range);
        ASSERT_EQ(frozen.size(), 1u);
        EXPECT_EQ(frozen[0].args[1], 30u);
        EXPECT_EQ(frozen[0].args[2], 230u);
        const auto placed = calls_to(fn3::velm_player_place);
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(std::bit_cast<float>(placed[0].args[2]), -100.0f);
        EXPECT_EQ(object.x, 0.0f);
        EXPECT_EQ(object.y, 300.0f);
        EXPECT_EQ(object.z, 600.0f);
        EXPECT_EQ(object.rotation_y, 180.0f);
        EXPECT_EQ(creature().stage_request, 0);
        EXPECT_EQ(work.first_call, 0);
    }
}

TEST_F(Section36States, AStageChangeOfAFractionalLengthNeverAdvances) {
    object.state = kStageChange;
    work.first_call = 0;
    creature().hit_points = 15;
    creature().mark = 60.5f;
    run(fn::velm_s36_creature_stage_change, 100);
    EXPECT_EQ(object.state, kStageChange);
    EXPECT_TRUE(calls_to(fn0::velm_fade_out_start).empty());
    EXPECT_TRUE(calls_to(fn3::velm_world_request_room_change).empty());
    EXPECT_TRUE(calls_to(fn3::velm_player_place).empty());
}

TEST_F(Section36States, TheStageChangeEndsTheMinionsAndTheSeekers) {
    const std::uint32_t minion = make_child(object, 5);
    const std::uint32_t seeker = game::section03::object_record_address(90);
    std::uint32_t searches = 0;
    stand_in(fn3::velm_object_find_by_kind, [&](std::uint8_t*, guest_context* c) {
        const std::int32_t kind = static_cast<std::int32_t>(c->r[5]);
        c->r[2] = kind == 442 && searches++ < 2 ? seeker : 0;
    });
    object.state = kStageChange;
    work.first_call = 0;
    run(fn::velm_s36_creature_stage_change);
    EXPECT_EQ((velm_object_record{mem, minion}.state), 10);
    EXPECT_EQ(creature().child[5], -1);
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 2u);
}

// The defeat: 61 frames of shudder about the rest height, the leap, bounces damped to below 10,
// the topple to 270 and then area 372 while the party lives.
TEST_F(Section36States, TheDefeatShuddersBouncesTopplesAndAsksForTheNextArea) {
    for (const std::uint32_t alive : {1u, 0u}) {
        object.state = kDefeat;
        work.first_call = 0;
        object.y = 100.0f;
        object.rotation_x = 0.0f;
        party_alive = alive;
        landed = 0;
        mem.set_f64(kBounceDamping, 0.5);
        forget_calls();
        for (int n = 1; n <= 61; ++n) {
            run(fn::velm_s36_creature_defeat);
            ASSERT_EQ(object.y, n % 2 == 1 ? 95.0f : 105.0f) << n;
        }
        EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{253}));
        run(fn::velm_s36_creature_defeat);
        EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{253, 234}));
        EXPECT_EQ(calls_to(fn3::velm_camera_shake_start).size(), 1u);
        landed = 1;
        run(fn::velm_s36_creature_defeat, 2);
        const auto bounces = calls_to(fn3::velm_object_set_vertical_motion);
        ASSERT_EQ(bounces.size(), 3u);
        EXPECT_EQ(std::bit_cast<float>(bounces[0].args[1]), 30.0f);
        EXPECT_EQ(std::bit_cast<float>(bounces[1].args[1]), 15.0f);
        EXPECT_EQ(std::bit_cast<float>(bounces[2].args[1]), 7.0f);
        run(fn::velm_s36_creature_defeat);
        EXPECT_EQ(creature().direction, 1);
        EXPECT_EQ(creature().speed, 0.0f);
        run(fn::velm_s36_creature_defeat, 17);
        EXPECT_EQ(object.rotation_x, 280.0f);
        EXPECT_TRUE(calls_to(fn3::velm_world_request_area_number).empty());
        run(fn::velm_s36_creature_defeat);
        EXPECT_EQ(object.rotation_x, 270.0f);
        EXPECT_EQ(creature().direction, 2);
        EXPECT_EQ(calls_to(fn3::velm_world_request_area_number).size(), alive);
        if (alive != 0) {
            EXPECT_EQ(calls_to(fn3::velm_world_request_area_number)[0].args[0], 372u);
        }
        run(fn::velm_s36_creature_defeat, 5);
        EXPECT_EQ(object.rotation_x, 270.0f);
    }
}

}  // namespace
}  // namespace section36_states_test
