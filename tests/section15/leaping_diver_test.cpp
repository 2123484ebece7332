// Kind 334, the leaping diver, and kind 335, its trail, run tick by tick through their behaviour
// routines with the game's own vertical motion.
#include "game/section15/leaping_diver.h"
#include "../stage_overlays/enemy_world.h"
#include "game/section03/object_creation.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace leaping_diver_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kDiver = 0x802209C4;
constexpr std::uint32_t kTrail = 0x80220F54;
constexpr std::int16_t kTrailSlot = 44;
constexpr std::uint32_t kTrailWork = 0x80513000;

class DiverTest : public stage_overlay_test::EnemyWorldTest {
protected:
    DiverTest() : EnemyWorldTest(velm_section15_definition()) {
        stand_ins({fn0::velm_object_set_rotation_axis_order, fn3::velm_object_destroy_with_drop,
                   fn3::velm_object_set_velocity_from_heading_pitch, fn3::velm_object_set_scale});
        answer_float(fn3::velm_object_turn_pitch_toward_player, pitch_answer);
        stand_in(fn0::velm_angle_fold_right_half, [](std::uint8_t*, guest_context* c) {
            guest_set_fpr_s(c, 0, GuestArgs{nullptr, c}.f12());
        });
        stand_in(fn3::velm_object_create_group, [this](std::uint8_t*, guest_context* c) { c->r[2] = made; });
        trail.work = kTrailWork;
        mem.set_f64(game::section15::kKind334TurnShare, 0.5);
    }
    void tick(std::uint32_t behaviour = kDiver) { call().call_at(behaviour); }

    const game::section00::velm_object_record trail{mem, game::section03::object_record_address(kTrailSlot)};
    const game::section03::velm_object_work trail_work{mem, kTrailWork};
    float pitch_answer = 300.0f;
    std::uint32_t made = 0;
};

TEST_F(DiverTest, ItLeapsOnItsFifteenthTickAndDivesAtTheTopOfTheLeap) {
    player_distance = 300.0f;
    enter(2);
    int leapt = 0;
    int dived = 0;
    for (int t = 1; t <= 60 && dived == 0; ++t) {
        tick();
        if (leapt == 0 && work.velocity_y > 0.0f) {
            leapt = t;
        }
        if (work.counter[0] == 1) {
            dived = t;
        }
    }
    // Vertical speed 21 less gravity 1 a tick: 20 after the leap's tick, 0 twenty ticks later.
    EXPECT_EQ(leapt, 15);
    EXPECT_EQ(dived, 35);
    EXPECT_EQ(work.counter[3], 20) << "the leap counter stops at 20";
    EXPECT_EQ(work.speed, 20.0f);
    EXPECT_EQ(work.vertical_speed, 10.0f);
    EXPECT_EQ(work.pitch, 300.0f) << "pitched toward the player once it has leapt";
    // Spun by the leap counter each tick: 1 + 2 + ... + 20, then 15 ticks of 20, wrapped.
    EXPECT_EQ(object.rotation_z, 150.0f);
}

TEST_F(DiverTest, ItLeavesATrailNumbered1230AndCopiesItsAnglesToIt) {
    made = trail.address();
    turned = 123.0f;
    enter(2);
    work.pitch = 45.0f;
    std::vector<std::int16_t> indices;
    for (int t = 0; t < 5; ++t) {
        tick();
        indices.push_back(trail_work.counter[0]);
    }
    EXPECT_EQ(indices, (std::vector<std::int16_t>{1, 2, 3, 0, 1}));
    EXPECT_EQ(calls_to(fn3::velm_object_create_group)[0].args[0], game::section15::kKind334TrailList);
    EXPECT_EQ(trail.rotation_x, 45.0f);
    EXPECT_EQ(trail.rotation_y, 123.0f);
    // No trail once it falls back.
    work.counter[0] = 2;
    const std::size_t before = calls_to(fn3::velm_object_create_group).size();
    tick();
    EXPECT_EQ(calls_to(fn3::velm_object_create_group).size(), before);
}

TEST_F(DiverTest, FallingBackItWaitsAgainOnlyWhenItLandsAtPitch270) {
    stand_in(fn3::velm_object_fall_and_land, [](std::uint8_t*, guest_context* c) { c->r[2] = 1; });
    enter(2);
    tick();
    work.counter[0] = 2;
    struct Step {
        float pitch_after;
        std::int32_t state;
    };
    work.pitch = 285.0f;
    for (const Step s : {Step{280.0f, 2}, Step{275.0f, 2}, Step{270.0f, 1}}) {
        tick();
        EXPECT_EQ(work.pitch, s.pitch_after);
        EXPECT_EQ(object.state, s.state) << s.pitch_after;
    }
}

TEST_F(DiverTest, AfterAWallTurnItFollowsThePlayerAgainOnlyWhenTheCoolDownEnds) {
    player_distance = 300.0f;
    turned = 77.0f;
    enter(2);
    tick();
    work.counter[0] = 1;
    work.heading = 10.0f;
    bounced = 14.0f;
    blocked = 1;
    tick();
    blocked = 0;
    // 4 degrees left of the wall's heading: the turn is done at once and the cool-down starts.
    EXPECT_EQ(work.counter[1], 11);
    EXPECT_EQ(work.speed, 20.0f);
    std::vector<float> headings;
    for (int t = 0; t < 18; ++t) {
        tick();
        headings.push_back(work.heading);
    }
    EXPECT_EQ(headings, std::vector<float>(18, 10.0f));
    EXPECT_EQ(work.counter[1], 29);
    tick();
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(work.heading, 77.0f);
}

TEST_F(DiverTest, AContactTurnsItBackHalfTheWayATickThenItFollowsThePlayerAtOnce) {
    player_distance = 300.0f;
    turned = 77.0f;
    enter(2);
    tick();
    work.counter[0] = 1;
    work.heading = 10.0f;
    contact = 1;
    reversed = 350.0f;
    tick();
    contact = 0;
    // 340 degrees left is 20 the other way: half of it a tick.
    EXPECT_EQ(work.heading, 0.0f);
    EXPECT_EQ(work.speed, 10.0f);
    tick();
    EXPECT_EQ(work.heading, 355.0f);
    // 355 left is not yet within 5 degrees: the turn ends only strictly inside.
    tick();
    EXPECT_EQ(work.heading, 352.5f);
    EXPECT_EQ(work.counter[1], 1);
    tick();
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(work.heading, 77.0f);
    EXPECT_EQ(work.speed, 20.0f);
}

class TrailTest : public DiverTest {
protected:
    TrailTest() {
        mem.set_f64(game::section15::kKind335ScaleUnit, 0.125);
        mem.set_f64(game::section15::kKind335SpeedGrowth, 1.0);
        mem.set_f64(game::section15::kKind335PartShrink, 0.0625);
        mem.set_f64(game::section15::kKind335PulseShrink, 0.0);
        mem.set_f64(game::section15::kKind335PulseFloor, 0.0);
        mem.set_f64(game::section15::kKind335PulseGrowth, 0.0);
    }
};

TEST_F(TrailTest, ItsQuarterIndexTurnsItsCircleAndItEndsAtSpeed20) {
    struct Case {
        std::int16_t quarter;
        float circle_heading;  // the first tick's, lagging 29 behind the start
        float circle_pitch;
    };
    for (const Case c : {Case{0, 221.0f, 151.0f}, Case{1, 311.0f, 241.0f}, Case{2, 41.0f, 331.0f}}) {
        mem.set_u16(game::section00::kRandomState, 100);  // draws 5 of 6: scale 7/8
        enter(1);
        object.rotation_y = 70.0f;
        object.rotation_x = 90.0f;
        work.counter[0] = c.quarter;
        tick(kTrail);
        EXPECT_EQ(object.scale_y, 0.875f);
        EXPECT_EQ(work.value_float[4], 70.0f);
        EXPECT_EQ(work.value_float[5], 270.0f);
        EXPECT_EQ(work.value_float[6], c.circle_heading) << c.quarter;
        EXPECT_EQ(work.value_float[7], c.circle_pitch) << c.quarter;
        EXPECT_EQ(work.value_float[8], 0.9375f);
        int ticks = 1;
        while (object.state == 1 && ticks < 40) {
            tick(kTrail);
            ++ticks;
        }
        EXPECT_EQ(ticks, 15) << "speed 5 grows by 1 a tick to 20";
        EXPECT_EQ(work.speed, 20.0f);
    }
}

}  // namespace leaping_diver_test
