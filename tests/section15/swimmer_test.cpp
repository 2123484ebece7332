// Kind 336, the swimmer, run tick by tick through its behaviour routine.
#include "game/section15/swimmer.h"
#include "../stage_overlays/enemy_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace swimmer_test {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kBehaviour = 0x80221B54;

class SwimmerTest : public stage_overlay_test::EnemyWorldTest {
protected:
    SwimmerTest() : EnemyWorldTest(velm_section15_definition()) {
        stand_ins({fn3::velm_object_set_velocity_from_heading_pitch, fn0::velm_object_part_set_anim_paused,
                   fn3::velm_object_set_vertical_motion, fn3::velm_object_destroy_with_drop});
        answer_float(fn3::velm_object_turn_pitch_toward_player, pitch_answer);
        answer_float(fn0::velm_object_part_get_anim_time, stroke_time);
        answer_float(fn0::velm_object_part_get_anim_length, stroke_length);
        answer(fn3::velm_object_fall_and_land, landed);
        stand_in(fn0::velm_angle_fold_right_half, [](std::uint8_t*, guest_context* c) {
            guest_set_fpr_s(c, 0, GuestArgs{nullptr, c}.f12());
        });
        stand_in(fn3::velm_object_player_within_xz_radius, [this](std::uint8_t*, guest_context* c) {
            c->r[2] = flat_distance < std::bit_cast<float>(static_cast<std::uint32_t>(c->r[5])) ? 1 : 0;
        });
        // Something 150 below or above: the probe's direction is its y offset.
        stand_in(fn3::velm_object_probe_next_position, [this](std::uint8_t*, guest_context* c) {
            const GuestArgs args{rdram, c};
            const float dy = args.float_bits(4);
            mem.set_f32(args.u32(1), 900.0f);
            mem.set_f32(args.u32(2), 100.0f);
            c->r[2] = (dy < 0.0f && below) || (dy > 0.0f && above) ? 1 : 0;
        });
        mem.set_f64(game::section15::kKind336StrokeTurn, 0.25);
        mem.set_f64(game::section15::kKind336StrokeSpeed, 0.5);
        mem.set_f64(game::section15::kKind336TurnShare, 0.5);
    }
    void tick() { call().call_at(kBehaviour); }

    float flat_distance = 5000.0f;
    float pitch_answer = 300.0f;
    float stroke_time = 0.0f;
    float stroke_length = 20.0f;
    std::uint32_t landed = 0;
    bool below = false;
    bool above = false;
};

TEST_F(SwimmerTest, ItReachesSpeed5OnItsFifthTickBrakesFromThe50thAndTurnsBackOnThe54th) {
    enter(1);
    work.heading = 30.0f;
    std::vector<float> speeds;
    int turned_at = 0;
    for (int t = 1; t <= 55; ++t) {
        tick();
        speeds.push_back(work.speed);
        if (turned_at == 0 && work.heading != 30.0f) {
            turned_at = t;
        }
    }
    std::vector<float> want{1.0f, 2.0f, 3.0f, 4.0f};
    want.insert(want.end(), 45, 5.0f);
    want.insert(want.end(), {4.0f, 3.0f, 2.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(speeds, want);
    EXPECT_EQ(turned_at, 54);
    EXPECT_EQ(work.heading, 210.0f);
    EXPECT_EQ(work.vertical_speed, 10.0f);
}

TEST_F(SwimmerTest, ItBobsAndKeepsAwayFromTheFloorAndFromWhatIsAbove) {
    struct Case {
        bool below;
        bool above;
        float rise;
    };
    for (const Case c :
         {Case{false, false, 2.0f}, Case{true, false, 7.0f}, Case{false, true, -3.0f}, Case{true, true, 2.0f}}) {
        enter(1);
        work.pitch = 0.0f;
        below = c.below;
        above = c.above;
        work.velocity_y = 2.0f;
        tick();
        EXPECT_EQ(work.velocity_y, c.rise) << c.below << c.above;
        EXPECT_EQ(work.pitch, std::bit_cast<float>(0x41179168u));
    }
}

TEST_F(SwimmerTest, ItChasesWithin400MeasuredFlat) {
    enter(1);
    player_distance = 100.0f;
    tick();
    EXPECT_EQ(object.state, 1) << "the distance that counts is the flat one";
    flat_distance = 399.0f;
    tick();
    EXPECT_EQ(object.state, 2);
    tick();
    EXPECT_EQ(work.pitch, 300.0f);
    EXPECT_EQ(object.rotation_x, 30.0f) << "the pitch turned a quarter";
    EXPECT_EQ(animations_started().back(), 1u);
}

TEST_F(SwimmerTest, ChasingItsSpeedFollowsItsStroke) {
    struct Case {
        float time;
        float speed;
    };
    // Up to a quarter of the 20-tick stroke the speed is half the time; after it, half what is left.
    for (const Case c : {Case{4.0f, 2.0f}, Case{5.0f, 2.5f}, Case{6.0f, 7.0f}, Case{18.0f, 1.0f}}) {
        flat_distance = 100.0f;
        enter(2);
        stroke_time = c.time;
        tick();
        EXPECT_EQ(work.speed, c.speed) << c.time;
    }
}

TEST_F(SwimmerTest, BeyondEightHundredItBrakesStepsItsPitchTo270AndPatrolsAgain) {
    flat_distance = 100.0f;
    enter(2);
    tick();
    work.pitch = 255.0f;
    work.speed = 20.0f;
    flat_distance = 800.0f;
    tick();
    flat_distance = 100.0f;  // once given up, the chase stays given up
    EXPECT_EQ(work.pitch, 260.0f);
    tick();
    EXPECT_EQ(work.pitch, 265.0f);
    EXPECT_EQ(object.state, 2);
    tick();
    EXPECT_EQ(work.pitch, 270.0f);
    EXPECT_EQ(work.speed, 17.0f);
    EXPECT_EQ(object.state, 1);
}

TEST_F(SwimmerTest, DefeatedItTurnsOverSpinsWhileFallingAndIsDestroyedOnLanding) {
    enter(10);
    object.rotation_x = 150.0f;
    object.rotation_y = 350.0f;
    tick();
    EXPECT_EQ(object.rotation_x, 160.0f);
    work.velocity_y = 1.0f;
    tick();
    EXPECT_EQ(object.rotation_x, 170.0f);
    tick();
    EXPECT_EQ(object.rotation_x, 180.0f);
    EXPECT_EQ(object.rotation_y, 350.0f) << "no spin while rising";
    work.velocity_y = -1.0f;
    tick();
    EXPECT_EQ(object.rotation_x, 180.0f);
    EXPECT_EQ(object.rotation_y, 10.0f);
    EXPECT_TRUE(calls_to(fn3::velm_object_destroy_with_drop).empty());
    landed = 1;
    tick();
    EXPECT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
}

}  // namespace swimmer_test
