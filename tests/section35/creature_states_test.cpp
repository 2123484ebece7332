// The creature's states: the attack orders state 1 chooses in each phase, the weak-point volleys
// of state 4, the riser attack's heal, the five hops of state 6 and the finish.
#include "game/section35/creature.h"
#include "game/section35/creature_attacks.h"
#include "game/section35/creature_leaps.h"
#include "section35_world.h"

#include <cstdint>
#include <vector>

namespace section35_states_test {
namespace {

using namespace section35_test;
using namespace game::section35;

class Section35States : public Section35World {
protected:
    Section35States() {
        work.hit_flash = 0;
        creature().weak_point_a = 2.0f;
        creature().weak_point_b = 2.0f;
        creature().hit_points = 18;
        creature().request = -1;
    }
    // The states state 1 chooses at the end of `count` standing animations in a row.
    std::vector<std::int32_t> choices(std::uint32_t count) {
        ended = 1;
        std::vector<std::int32_t> chosen;
        for (std::uint32_t i = 0; i < count; ++i) {
            object.state = kChoose;
            work.first_call = 1;
            creature().request = -1;
            call().call_at(fn::velm_s35_creature_choose);
            chosen.push_back(object.state);
        }
        return chosen;
    }
};

TEST_F(Section35States, EachPhaseChoosesItsAttackOrder) {
    struct Case {
        const char* name;
        std::int16_t phase;
        std::int16_t cycle;
        float player;
        std::uint32_t marker;
        bool risers;
        std::vector<std::int32_t> order;
    };
    const std::vector<Case> cases = {
        {"phase 0 close", 0, 0, 300.0f, 0, true, {3, 3}},
        {"phase 0 middle", 0, 0, 600.0f, 0, true, {4, 4}},
        {"phase 0 far", 0, 0, 900.0f, 0, true, {2, 2}},
        {"phase 1 far", 1, 0, 900.0f, 0, true, {8, 8, 5, 2, 5, 2}},
        {"phase 1 middle", 1, 0, 600.0f, 0, true, {8, 8, 5, 4, 5, 4}},
        {"phase 1 unmarked start", 1, 2, 900.0f, 0, true, {5, 2, 5}},
        {"phase 1 no risers", 1, 2, 900.0f, 0, false, {6, 2, 6}},
        {"phase 2 with a marker", 2, 0, 900.0f, stage_overlay_test::child_pool::kGroupRecord, true, {8, 5, 7, 8, 5, 7}},
        {"phase 2 no marker gives state 9", 2, 0, 900.0f, 0, true, {9, 5, 7, 9}},
        {"phase 2 no risers", 2, 1, 900.0f, 0, false, {6, 7, 9}},
    };
    for (const Case& c : cases) {
        creature().phase = c.phase;
        creature().cycle = c.cycle;
        player_distance = c.player;
        marker = c.marker;
        creature().risers = c.risers ? 0x00290030 : -1;
        EXPECT_EQ(choices(static_cast<std::uint32_t>(c.order.size())), c.order) << c.name;
    }
}

TEST_F(Section35States, WithBothWeakPointsBrokenNoVolleyIsChosen) {
    creature().weak_point_a = 0.0f;
    creature().weak_point_b = 0.0f;
    player_distance = 600.0f;
    EXPECT_EQ(choices(1), std::vector<std::int32_t>{kApproach});
    creature().phase = 1;
    creature().cycle = 3;
    EXPECT_EQ(choices(1), std::vector<std::int32_t>{kApproach});
}

TEST_F(Section35States, TheChoiceWaitsForTheStandingAnimation) {
    ended = 0;
    object.state = kChoose;
    work.first_call = 0;
    call().call_at(fn::velm_s35_creature_choose);
    EXPECT_EQ(creature().request, 0);
    ended = 1;
    call().call_at(fn::velm_s35_creature_choose);
    EXPECT_EQ(object.state, kChoose) << "the animation asked for this tick";
}

// State 4 fires from each intact weak point at frames 15, 30, 45 and 60 and nowhere else.
TEST_F(Section35States, VolleysLeaveOnlyFromIntactWeakPointsAtTheirFrames) {
    struct Case {
        float a;
        float b;
        std::vector<std::uint32_t> sides;
    };
    const Case cases[] = {{2.0f, 2.0f, {0, 1}}, {0.0f, 1.0f, {1}}, {1.0f, 0.0f, {0}}};
    struct Muzzle {
        std::int32_t frame;
        float x[2];
        float y[2];
        float z[2];
    };
    const Muzzle muzzles[] = {{15, {-116.0f, 68.0f}, {225.0f, 254.0f}, {32.0f, 61.0f}},
                              {30, {-102.0f, 83.0f}, {240.0f, 253.0f}, {39.0f, 49.0f}},
                              {45, {-78.0f, 106.0f}, {250.0f, 231.0f}, {53.0f, 37.0f}},
                              {60, {-73.0f, 113.0f}, {256.0f, 234.0f}, {56.0f, 35.0f}}};
    for (const Case& c : cases) {
        groups.clear();
        creature().weak_point_a = c.a;
        creature().weak_point_b = c.b;
        object.state = kArmShots;
        work.first_call = 0;
        ended = 0;
        std::vector<std::int32_t> frames;
        for (std::int32_t frame = 1; frame <= 90; ++frame) {
            const std::size_t before = groups.size();
            call().call_at(fn::velm_s35_creature_arm_shots);
            if (groups.size() != before) {
                frames.push_back(frame);
            }
        }
        EXPECT_EQ(frames, (std::vector<std::int32_t>{15, 30, 45, 60}));
        ASSERT_EQ(groups.size(), 4 * c.sides.size());
        for (std::size_t v = 0; v < 4; ++v) {
            for (std::size_t i = 0; i < c.sides.size(); ++i) {
                const auto& shot = groups[v * c.sides.size() + i];
                const std::uint32_t side = c.sides[i];
                EXPECT_EQ(shot.list, kShotList);
                EXPECT_EQ(shot.x, 120.0f + muzzles[v].x[side]) << v << " " << side;
                EXPECT_EQ(shot.y, 40.0f + muzzles[v].y[side]) << v << " " << side;
                EXPECT_EQ(shot.z, -80.0f + muzzles[v].z[side]) << v << " " << side;
            }
        }
        // The last shot made carries its side and starts small.
        const velm_object_record shot{mem, stage_overlay_test::child_pool::kGroupRecord};
        EXPECT_EQ(shot.scale_x, 0.3f);
        EXPECT_EQ(shot.scale_y, 0.3f);
        EXPECT_EQ(shot.scale_z, 0.3f);
    }
}

TEST_F(Section35States, AWeakPointBrokenDuringTheVolleysStopsItsShotsFromTheNext) {
    object.state = kArmShots;
    work.first_call = 0;
    for (std::int32_t frame = 1; frame <= 20; ++frame) {
        call().call_at(fn::velm_s35_creature_arm_shots);
    }
    creature().weak_point_b = 0.0f;
    for (std::int32_t frame = 21; frame <= 30; ++frame) {
        call().call_at(fn::velm_s35_creature_arm_shots);
    }
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[2].x, 120.0f - 102.0f);
}

TEST_F(Section35States, TheRiserAttackHealsAndSendsTheRisersDown) {
    struct Case {
        std::int16_t before;
        std::int16_t after;
    };
    const auto [r0, r1] = give_risers();
    for (const Case c : {Case{12, 17}, Case{14, 19}, Case{15, 20}, Case{17, 20}, Case{19, 20}}) {
        object.state = kRiserAttack;
        work.first_call = 1;
        creature().step = 5;
        creature().hit_points = c.before;
        creature().sprite_variant = 2;
        velm_object_record{mem, r0}.state = 1;
        velm_object_record{mem, r1}.state = 1;
        ended = 1;
        call().call_at(fn::velm_s35_remaining_8021F7D0);
        EXPECT_EQ(creature().hit_points, c.after) << c.before;
        EXPECT_EQ(creature().sprite_variant, 0);
        EXPECT_EQ(object.state, kLeapAndHops);
        EXPECT_EQ(velm_object_record(mem, r0).state, 3);
        EXPECT_EQ(velm_object_record(mem, r1).state, 3);
    }
}

TEST_F(Section35States, TheRiserAttackStrikesOnTheSideOfTheRiserStillStanding) {
    struct Case {
        std::int16_t riser0;
        std::int16_t riser1;
        std::int32_t draw;
        std::int16_t animation;
        float burst_x;
    };
    const Case cases[] = {
        {-1, 42, 0, 14, -250.0f}, {41, -1, 1, 15, 250.0f}, {41, 42, 0, 15, 250.0f}, {41, 42, 1, 14, -250.0f}};
    for (const Case& c : cases) {
        groups.clear();
        draws = {c.draw};
        work.child[0] = c.riser0;
        work.child[1] = c.riser1;
        object.state = kRiserAttack;
        work.first_call = 1;
        creature().step = 4;
        creature().request = -1;
        ended = 1;
        call().call_at(fn::velm_s35_remaining_8021F7D0);
        EXPECT_EQ(creature().request, c.animation) << c.riser0 << " " << c.riser1;
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].list, kBurstList);
        EXPECT_EQ(groups[0].x, c.burst_x);
        EXPECT_EQ(groups[0].z, -250.0f);
        EXPECT_EQ(creature().step, 5);
    }
}

TEST_F(Section35States, TheHopsMakeFiveJumpsBetweenCorners) {
    object.state = kLeapAndHops;
    work.first_call = 1;
    creature().step = 4;
    creature().hops = 0;
    creature().target_x = 300.0f;
    creature().target_z = 300.0f;
    animation_time = 40.0f;
    ended = 1;
    // The odd hops draw: 0 turns z, anything else x; the even hops turn both.
    draws = {0, 1, 0};
    struct Corner {
        float x;
        float z;
    };
    const Corner corners[] = {{300.0f, -300.0f},  {-300.0f, 300.0f}, {300.0f, 300.0f},
                              {-300.0f, -300.0f}, {-300.0f, 300.0f}, {300.0f, -300.0f}};
    for (std::uint32_t hop = 1; hop <= 6; ++hop) {
        ASSERT_EQ(object.state, kLeapAndHops) << hop;
        creature().request = -1;
        call().call_at(fn::velm_s35_remaining_8021FD28);
        EXPECT_EQ(creature().hops, static_cast<std::int16_t>(hop));
        EXPECT_EQ(creature().target_x, corners[hop - 1].x) << hop;
        EXPECT_EQ(creature().target_z, corners[hop - 1].z) << hop;
        EXPECT_EQ(creature().request, hop < 6 ? 2 : -1) << hop;
    }
    EXPECT_EQ(object.state, kChoose);
    EXPECT_EQ(work.first_call, 0);
}

// The double hop run from its entry with a move that stops the creature outright, its vertical
// velocity too: each frame keeps the vertical velocity its step work left, the creature jumps
// twice toward the player and no more, and a landing after the second waits for the animation's
// end.
TEST_F(Section35States, TheDoubleHopJumpsTwiceKeepingItsVerticalVelocityThroughTheMove) {
    stand_in(fn3::velm_s3_demo_801E7B78, [this](std::uint8_t*, guest_context* c) {
        creature().vertical_velocity = 0.0f;
        c->r[2] = 1;
    });
    turned = 135.0f;
    object.state = kDoubleHop;
    work.first_call = 0;
    creature().count = 5;
    creature().step = 3;
    creature().speed = 4.0f;
    struct Frame {
        std::uint32_t landed;
        float vertical_before;
        std::int16_t step;
        std::int16_t count;
        float vertical_after;
    };
    const Frame frames[] = {
        {0, 12.5f, 1, 0, 12.5f},    // entry: the first jump
        {0, -6.25f, 1, 0, -6.25f},  // in the air
        {1, -9.75f, 0, 1, 0.0f},    // the first landing
        {0, 7.25f, 1, 1, 7.25f},    // the second jump
        {0, 28.5f, 1, 1, 28.5f},    // in the air
        {1, -3.5f, 2, 2, 0.0f},     // the second landing
        {1, -1.75f, 2, 2, -1.75f},  // no third landing while the animation runs
    };
    for (std::size_t i = 0; i < std::size(frames); ++i) {
        const Frame& f = frames[i];
        landed = f.landed;
        creature().vertical_velocity = f.vertical_before;
        call().call_at(fn::velm_s35_creature_double_hop);
        EXPECT_EQ(creature().step, f.step) << "frame " << i;
        EXPECT_EQ(creature().count, f.count) << "frame " << i;
        EXPECT_EQ(creature().vertical_velocity, f.vertical_after) << "frame " << i;
        EXPECT_EQ(creature().speed, 20.0f) << "frame " << i;
        EXPECT_EQ(object.rotation_y, 135.0f) << "frame " << i;
        EXPECT_EQ(object.state, kDoubleHop) << "frame " << i;
    }
    EXPECT_EQ(calls_to(fn3::velm_object_set_vertical_motion).size(), 2u);
    EXPECT_EQ(calls_to(fn3::velm_camera_shake_start).size(), 2u);
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{274, 235, 274, 235}));
    ended = 1;
    call().call_at(fn::velm_s35_creature_double_hop);
    EXPECT_EQ(object.state, kChoose);
    EXPECT_EQ(work.first_call, 0);
}

TEST_F(Section35States, AStepOutsideItsTableDoesNoStepWork) {
    object.state = kLeapAndHops;
    work.first_call = 1;
    creature().step = 7;
    ended = 1;
    call().call_at(fn::velm_s35_remaining_8021FD28);
    EXPECT_EQ(creature().step, 7);
    EXPECT_EQ(object.state, kLeapAndHops);
}

TEST_F(Section35States, TheFinishFallsDiesLeavesItsRemainsAndGoesSixtyOneFramesLater) {
    object.state = kFinish;
    work.first_call = 0;
    landed = 0;
    call().call_at(fn::velm_s35_creature_finish);
    EXPECT_EQ(creature().request, 17);
    landed = 1;
    ended = 1;
    creature().request = -1;
    call().call_at(fn::velm_s35_creature_finish);
    EXPECT_EQ(creature().step, 1);
    EXPECT_TRUE(groups.empty());
    call().call_at(fn::velm_s35_creature_finish);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].list, kRemainsList);
    EXPECT_EQ(groups[0].y, 90.0f);
    std::uint32_t frames = 0;
    while (destroyed() == 0 && frames < 100) {
        call().call_at(fn::velm_s35_creature_finish);
        ++frames;
    }
    EXPECT_EQ(frames, 61u);
    const std::vector<std::uint32_t> expected{274, 253, 234};
    EXPECT_EQ(sounds(), expected);
}

}  // namespace
}  // namespace section35_states_test
