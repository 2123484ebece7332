// Kind 348, the group leader, and kind 349, its pair base: the spawn of the pairs, the message
// routine that removes a pair, the animation requests, the patrol and the charge.
#include "game/section30/group_leader.h"
#include "game/section30/addresses.h"
#include "section30_world.h"

#include <cstdint>
#include <vector>

namespace group_leader_test {

using namespace section30_test;
using namespace game::section30;

class LeaderTest : public Section30World {
protected:
    LeaderTest() {
        object.x = 100.5f;
        object.y = 20.25f;
        object.z = -300.75f;
        object.rotation_y = 90.0f;
        group_answer = object.address();
    }
    void spawn(std::int16_t parameter) {
        const game::section03::velm_spawn_context spawn{mem, game::section03::kSpawnContext};
        spawn.x = 100;
        spawn.y = 20;
        spawn.z = -300;
        spawn.parameter[0] = 90;
        spawn.parameter[1] = parameter;
        call().call_at(fn::velm_s30_k348_spawn);
    }
    // `pairs` pairs made as the spawn makes them, the followers' yaws at `follower_yaw`.
    void give_pairs(std::int16_t pairs, float follower_yaw) {
        work.counter[7] = pairs;
        for (std::uint32_t i = 0; i < 2u * static_cast<std::uint32_t>(pairs); ++i) {
            const velm_object_record c{mem, make_child(object, i)};
            work_of(c).counter[8] = static_cast<std::int16_t>(i);
            c.rotation_y = follower_yaw;
        }
    }
};

TEST_F(LeaderTest, SpawnParameterZeroMakesTwoPairsOfBaseAndFollower) {
    spawn(0);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, kLeaderList);
    EXPECT_EQ(groups[0].x, 100.0f);
    EXPECT_EQ(groups[0].y, 20.0f);
    EXPECT_EQ(groups[0].z, -300.0f);
    EXPECT_EQ(groups[0].yaw, 90.0f);
    EXPECT_EQ(work.counter[7], 2);
    const auto hidden = calls_to(fn0::velm_object_part_set_hidden);
    ASSERT_EQ(hidden.size(), 1u);
    EXPECT_EQ(hidden[0].args, (std::array<std::uint32_t, 4>{object.address(), 0, 1, hidden[0].args[3]}));
    ASSERT_EQ(created.size(), 4u);
    const std::uint32_t lists[] = {kPairBaseList, kFollowerList, kPairBaseList, kFollowerList};
    const float yaws[] = {0.0f, 90.0f, 0.0f, 90.0f};
    for (std::uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(created[i].index, i);
        EXPECT_EQ(created[i].list, lists[i]) << i;
        EXPECT_EQ(created[i].x, 100.5f) << i;
        EXPECT_EQ(created[i].y, 20.25f) << i;
        EXPECT_EQ(created[i].z, -300.75f) << i;
        EXPECT_EQ(created[i].yaw, yaws[i]) << i;
        EXPECT_EQ(work_of(child(i)).counter[8], static_cast<std::int16_t>(i)) << "child index";
        EXPECT_EQ(work_of(child(i)).counter[7], 2) << "pair count";
    }
    const auto bases = calls_to(fn3::velm_object_work_set_byte_2c);
    ASSERT_EQ(bases.size(), 2u);
    EXPECT_EQ(bases[0].args[0], child(0).address());
    EXPECT_EQ(bases[1].args[0], child(2).address());
    EXPECT_EQ(bases[1].args[1], 0u);
    const auto axes = calls_to(fn0::velm_object_set_rotation_axis_order);
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(axes[0].args, (std::array<std::uint32_t, 4>{child(1).address(), 1, 0, 2}));
    EXPECT_EQ(axes[1].args, (std::array<std::uint32_t, 4>{child(3).address(), 1, 0, 2}));
}

TEST_F(LeaderTest, ThePairCountStaysWithinWhatTheChildSlotsHold) {
    struct Case {
        std::int16_t parameter;
        std::int16_t pairs;
    };
    // Above 7 the children would run past the 15 child slots into the work block.
    for (const Case c : {Case{3, 3}, Case{7, 7}, Case{8, 7}, Case{300, 7}, Case{-4, 1}}) {
        created.clear();
        next_child_slot = kFirstChildSlot;
        spawn(c.parameter);
        EXPECT_EQ(work.counter[7], c.pairs) << c.parameter;
        EXPECT_EQ(created.size(), 2u * static_cast<std::size_t>(c.pairs)) << c.parameter;
        for (const Created& made : created) {
            EXPECT_LT(made.index, 15u) << c.parameter;
        }
    }
}

TEST_F(LeaderTest, NoChildIsAskedForWhenTheGroupFindsNoRoom) {
    pool_full = true;
    spawn(0);
    EXPECT_TRUE(created.empty());
    EXPECT_TRUE(calls_to(fn0::velm_object_part_set_hidden).empty());
}

TEST_F(LeaderTest, ADefeatingHitOnAChildEndsItAndTheChildAfterIt) {
    give_pairs(2, 0.0f);
    for (std::uint32_t i = 0; i < 4; ++i) {
        work_of(child(i)).hit_flash = 9;
    }
    const velm_object_record base = child(2);
    const velm_object_record follower = child(3);
    touch(fn::velm_s30_k348_message, 0, 2);
    for (const std::uint32_t address : {base.address(), follower.address()}) {
        const velm_object_record ended{mem, address};
        EXPECT_EQ(ended.state, 10);
        EXPECT_EQ(work_of(ended).first_call, 0);
    }
    EXPECT_EQ(work_of(base).hit_flash, 0);
    EXPECT_EQ(work_of(follower).hit_flash, 9);
    const auto detached = calls_to(fn3::velm_object_detach_child);
    ASSERT_EQ(detached.size(), 2u);
    EXPECT_EQ(detached[0].args[1], 2u);
    EXPECT_EQ(detached[1].args[1], 3u);
    EXPECT_EQ(child(0).state, 1);
    EXPECT_EQ(child(1).state, 1);
}

TEST_F(LeaderTest, OtherContactsAndHitsOnTheLeaderItselfChangeNothing) {
    struct Case {
        std::int32_t code;
        std::int32_t hit_child;
    };
    give_pairs(2, 0.0f);
    for (const Case c : {Case{1, 0}, Case{2, 0}, Case{3, 0}, Case{0, -1}, Case{0, 15}, Case{0, 40}}) {
        touch(fn::velm_s30_k348_message, c.code, c.hit_child);
        for (std::uint32_t i = 0; i < 4; ++i) {
            EXPECT_EQ(child(i).state, 1) << c.code << " " << c.hit_child;
        }
    }
    EXPECT_TRUE(calls_to(fn3::velm_object_detach_child).empty());
}

TEST_F(LeaderTest, AHitOnTheLastFollowerEndsOnlyIt) {
    give_pairs(2, 0.0f);
    touch(fn::velm_s30_k348_message, 0, 3);
    EXPECT_EQ(child(3).state, 10);
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), 1u);
}

TEST_F(LeaderTest, OnlyTheFirstPairCountChildrenReceiveTheAnimationRequest) {
    give_pairs(2, 0.0f);
    object.state = 7;  // no state routine of its own: the copy still runs
    work.counter[6] = 2;
    tick(fn::velm_s30_k348_update);
    EXPECT_EQ(work_of(child(0)).counter[6], 2);
    EXPECT_EQ(work_of(child(1)).counter[6], 2);
    EXPECT_EQ(work_of(child(2)).counter[6], 0);
    EXPECT_EQ(work_of(child(3)).counter[6], 0);
}

TEST_F(LeaderTest, WithNoFollowerLeftItEndsAndIsDestroyedTheNextFrame) {
    give_pairs(3, 0.0f);
    for (const std::uint32_t slot : {1u, 3u, 5u}) {
        work.child[slot] = -1;
    }
    enter(1);
    tick(fn::velm_s30_k348_update);
    EXPECT_EQ(object.state, 10);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(destroyed(), 0u);
    work.velocity_x = 3.0f;
    tick(fn::velm_s30_k348_update);
    EXPECT_EQ(work.velocity_x, 0.0f);
    EXPECT_EQ(destroyed(), 1u);
}

TEST_F(LeaderTest, ThePatrolStopsAtTwentyFiveTurnsForItsDrawnLengthAndWaitsForTheFollower) {
    struct Case {
        std::uint16_t seed;
        std::int16_t length;  // 30 + r(20), drawn first
        std::int16_t way;     // r(2), drawn second
        float heading;        // 90 turned by 5 a frame from frame 25 to the length
        std::uint16_t seed_after;
    };
    for (const Case c : {Case{36, 36, 1, 145.0f, 36446}, Case{1000, 37, 0, 30.0f, 386}}) {
        next_child_slot = kFirstChildSlot;
        give_pairs(2, 12.5f);
        object.rotation_y = 90.0f;
        seed(c.seed);
        enter(1);
        std::vector<float> speeds;
        for (int t = 1; t <= c.length; ++t) {
            tick(fn::velm_s30_k348_update);
            speeds.push_back(work.speed);
        }
        EXPECT_EQ(speeds[23], 10.0f) << c.seed;
        EXPECT_EQ(speeds[24], 0.0f) << c.seed;
        EXPECT_EQ(work.counter[2], c.length) << c.seed;
        EXPECT_EQ(work.counter[3], c.way) << c.seed;
        EXPECT_EQ(mem.u16(game::section00::kRandomState), c.seed_after) << "two draws";
        EXPECT_EQ(work.heading, c.heading) << c.seed;
        EXPECT_EQ(object.rotation_y, c.heading) << c.seed;
        // Turned, it waits until the follower's yaw equals its own exactly.
        child(1).rotation_y = c.heading + 0.001f;
        tick(fn::velm_s30_k348_update);
        EXPECT_EQ(work.speed, 0.0f) << c.seed;
        child(1).rotation_y = c.heading;
        tick(fn::velm_s30_k348_update);
        EXPECT_EQ(work.speed, 10.0f) << c.seed;
        EXPECT_EQ(work.counter[0], 0) << c.seed;
        EXPECT_EQ(object.state, 1);
    }
}

TEST_F(LeaderTest, ThePlayerNearbyStartsTheChargeOnlyAtTheNextStop) {
    give_pairs(2, 0.0f);
    player_distance = 499.0f;
    seed(36);
    enter(1);
    for (int t = 1; t < 25; ++t) {
        tick(fn::velm_s30_k348_update);
        ASSERT_EQ(object.state, 1) << t;
    }
    tick(fn::velm_s30_k348_update);
    EXPECT_EQ(object.state, 2);
    EXPECT_EQ(work.first_call, 0);
}

TEST_F(LeaderTest, TheChargeAcceleratesByFourPastSixtyAndThenAimsAgain) {
    give_pairs(2, 40.0f);
    player_distance = 700.0f;
    turned = 40.0f;
    player_angle = 40.0f;
    ended = 1;
    enter(2);
    tick(fn::velm_s30_k348_update);
    EXPECT_EQ(work.counter[0], 1) << "the charge started";
    EXPECT_EQ(work.counter[6], 1);
    ASSERT_EQ(calls_to(fn0::velm_object_play_sound).size(), 1u);
    EXPECT_EQ(calls_to(fn0::velm_object_play_sound)[0].args[2], 242u);
    std::vector<float> speeds{work.speed};
    for (int t = 0; t < 14; ++t) {
        tick(fn::velm_s30_k348_update);
        speeds.push_back(work.speed);
    }
    EXPECT_EQ(speeds, (std::vector<float>{5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 45, 49, 53, 57, 61}));
    tick(fn::velm_s30_k348_update);
    EXPECT_EQ(work.counter[0], 0);
    EXPECT_EQ(work.counter[6], 2);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{1, 2}));
    tick(fn::velm_s30_k348_update);
    EXPECT_EQ(work.speed, 5.0f);
}

TEST_F(LeaderTest, TheAimWaitsForTheFollowerAndGivesUpBeyondEightHundred) {
    give_pairs(2, 60.0f);
    player_distance = 700.0f;
    turned = 40.0f;
    player_angle = 45.0f;
    ended = 1;
    enter(2);
    tick(fn::velm_s30_k348_update);
    EXPECT_EQ(work.counter[0], 0) << "the follower is 20 degrees off";
    EXPECT_EQ(work.value_float[6], 340.0f);
    EXPECT_EQ(work.value_float[4], 355.0f);
    child(1).rotation_y = 55.0f;
    tick(fn::velm_s30_k348_update);
    EXPECT_EQ(work.counter[0], 1);
    player_distance = 800.0f;
    work.counter[0] = 0;
    tick(fn::velm_s30_k348_update);
    EXPECT_EQ(object.state, 1);
}

TEST_F(LeaderTest, ABumpInTheChargeJumpsAndTheLandingAimsAgain) {
    give_pairs(2, 0.0f);
    player_distance = 700.0f;
    enter(2);
    tick(fn::velm_s30_k348_update);
    work.counter[1] = 1;
    tick(fn::velm_s30_k348_update);
    EXPECT_EQ(work.counter[1], 2);
    EXPECT_EQ(work.speed, 12.0f);
    const auto jumps = calls_to(fn3::velm_object_set_vertical_motion);
    ASSERT_EQ(jumps.size(), 1u);
    EXPECT_EQ(std::bit_cast<float>(jumps[0].args[1]), 21.0f);
    EXPECT_EQ(std::bit_cast<float>(jumps[0].args[2]), 3.0f);
    object.rotation_y = 77.0f;
    landed = 1;
    tick(fn::velm_s30_k348_update);
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(work.speed, 5.0f);
    EXPECT_EQ(work.heading, 77.0f);
    EXPECT_EQ(work.counter[6], 2);
}

class PairBaseTest : public Section30World {
protected:
    PairBaseTest() {
        leader.work = kLeaderWork;
        leader_work().counter[7] = 2;
        leader.x = 1000.5f;
        leader.y = 64.0f;
        leader.z = -200.25f;
        leader.rotation_y = 33.0f;
        leader.state = 1;
        leader_work().heading = 44.0f;
        leader_work().velocity_x = 3.5f;
        leader_work().velocity_y = -1.25f;
        leader_work().velocity_z = 6.75f;
        work.parent = kLeaderSlot;
        ground = 8.0f;
    }
    velm_object_work leader_work() const { return {mem, kLeaderWork}; }
    void as_child(std::int16_t index, std::int16_t pairs) {
        work.counter[8] = index;
        work.counter[7] = pairs;
        leader_work().counter[7] = pairs;
        leader_work().child[static_cast<std::uint32_t>(index)] = kObjectSlot;
    }

    static constexpr std::int16_t kLeaderSlot = 35;
    static constexpr std::uint32_t kLeaderWork = 0x80530000;
    const velm_object_record leader{mem, game::section03::object_record_address(kLeaderSlot)};
};

TEST_F(PairBaseTest, ItStandsBesideItsLeaderByItsIndex) {
    struct Case {
        std::int16_t pairs;
        std::int16_t index;
        float x;
        float z;
    };
    const Case cases[] = {
        {2, 0, 1050.5f, -200.25f}, {2, 2, 950.5f, -200.25f},  {3, 0, 1050.5f, -245.25f},
        {3, 2, 950.5f, -245.25f},  {3, 4, 1000.5f, -155.25f}, {3, 6, 7.0f, 9.0f},
    };
    for (const Case& c : cases) {
        object.x = 7.0f;
        object.z = 9.0f;
        as_child(c.index, c.pairs);
        tick(fn::velm_s30_k349_update);
        EXPECT_EQ(object.x, c.x) << c.pairs << " " << c.index;
        EXPECT_EQ(object.z, c.z) << c.pairs << " " << c.index;
        EXPECT_EQ(object.y, 28.0f) << "on the ground, 20 up";
        EXPECT_EQ(object.rotation_y, 33.0f);
        EXPECT_EQ(work.heading, 44.0f);
        EXPECT_EQ(work.velocity_x, 0.0f);
    }
}

TEST_F(PairBaseTest, WhileTheLeaderIsAirborneItRisesWithIt) {
    as_child(0, 2);
    tick(fn::velm_s30_k349_update);
    ASSERT_EQ(work.value_float[4], 64.0f);
    object.y = 30.0f;
    leader_work().counter[1] = 2;
    leader.y = 70.5f;
    tick(fn::velm_s30_k349_update);
    EXPECT_EQ(object.y, 36.5f);
    EXPECT_EQ(work.value_float[4], 70.5f);
}

TEST_F(PairBaseTest, ItPlaysTheRequestedAnimationOnceAndHoldsAllButTheWalk) {
    as_child(0, 2);
    work.first_call = 0;
    tick(fn::velm_s30_k349_update);
    EXPECT_EQ(animations_started(), std::vector<std::uint32_t>{0});
    EXPECT_TRUE(calls_to(fn0::velm_object_part_set_anim_hold).empty());
    work.counter[6] = 1;
    tick(fn::velm_s30_k349_update);
    tick(fn::velm_s30_k349_update);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(calls_to(fn0::velm_object_part_set_anim_hold).size(), 1u);
    const auto scripts = calls_to(fn0::velm_object_part_start_sprite_anim);
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0].args[2], kPairBaseScripts[0]);
    EXPECT_EQ(scripts[1].args[2], kPairBaseScripts[1]);
}

TEST_F(PairBaseTest, AWallTurnsTheLeaderAndStepsItAndTheChildrenBeforeItBack) {
    as_child(2, 2);
    const velm_object_record first{mem, make_child(leader, 0)};
    const velm_object_record second{mem, make_child(leader, 1)};
    first.x = 10.0f;
    first.z = 20.0f;
    second.x = 30.0f;
    second.z = 40.0f;
    blocked = 1;
    bounced = 222.0f;
    tick(fn::velm_s30_k349_update);
    EXPECT_EQ(leader_work().heading, 222.0f);
    EXPECT_EQ(leader_work().counter[1], 1);
    EXPECT_EQ(leader.x, 997.0f);
    EXPECT_EQ(leader.z, -207.0f);
    EXPECT_EQ(object.x, 947.0f);
    EXPECT_EQ(object.z, -207.0f);
    EXPECT_EQ(first.x, 6.5f);
    EXPECT_EQ(first.z, 13.25f);
    EXPECT_EQ(second.x, 26.5f);
    EXPECT_EQ(second.z, 33.25f);
}

TEST_F(PairBaseTest, AContactTurnsTheLeaderWithoutOverridingABumpUnderWay) {
    as_child(0, 2);
    contact = 1;
    reversed = 123.0f;
    tick(fn::velm_s30_k349_update);
    EXPECT_EQ(leader_work().heading, 123.0f);
    EXPECT_EQ(leader_work().counter[1], 1);
    leader_work().counter[1] = 2;
    tick(fn::velm_s30_k349_update);
    EXPECT_EQ(leader_work().counter[1], 2);
}

TEST_F(PairBaseTest, AReplayPlacesItButLeavesItsAnimationContactsAndWalls) {
    velm_native_enemy_original_replay_active.install([] { return true; });
    as_child(0, 2);
    work.first_call = 0;
    work.velocity_z = 2.0f;
    contact = 1;
    blocked = 1;
    tick(fn::velm_s30_k349_update);
    EXPECT_EQ(object.x, 1050.5f);
    EXPECT_EQ(work.velocity_x, 3.5f);
    EXPECT_EQ(work.velocity_y, -1.25f);
    EXPECT_EQ(work.velocity_z, 2.0f);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_TRUE(animations_started().empty());
    EXPECT_EQ(leader_work().counter[1], 0);
    EXPECT_TRUE(calls_to(fn3::velm_s3_demo_801E7B78).empty());
}

TEST_F(PairBaseTest, WithoutALeaderItOnlyKeepsItsAnimation) {
    work.parent = -1;
    object.x = 5.0f;
    tick(fn::velm_s30_k349_update);
    EXPECT_EQ(object.x, 5.0f);
}

}  // namespace group_leader_test
