// Kinds 291 and 292, the swaying charger and its ball: the rise's choice by the threshold, the
// charge's sway and speed, its stop when the player leaves, the recoil; the launch of a ball held
// 90 above and 200 ahead of the charger, grown, released at the scale threshold with the charger
// backing off; the ball's flight pitch within 20 degrees of level; the fall with a ball held, and
// the removal at height 70.
#include "game/section40/growing_ball.h"
#include "game/section40/hook_sites.h"
#include "game/section40/swaying_charger.h"
#include "runtime/native_hooks/object_library.h"
#include "section40_world.h"

#include <array>
#include <cstdint>
#include <vector>

namespace section40_charger_and_ball_test {

using namespace section40_test;
namespace site = game::section40::site;
using game::stage_overlays::kStateDefeated;

bool g_ball_replay = false;

class ChargerTest : public Section40World {
protected:
    ChargerTest() {
        g_ball_replay = false;
        velm_native_enemy_original_replay_active.install([] { return g_ball_replay; });
        mem.set_f64(game::section40::kSwayRadians, 0.017453292519943295);
        mem.set_f64(game::section40::kReleaseScale, 1.0);
        mem.set_f64(game::section40::kBallGrowth, 0.5);
        flat_distance = 100.0f;
        work.hit_points = 20;
        work.counter[8] = 10;
    }
    void tick() { call().call_at(fn::velm_s40_kind291_behaviour); }
    void ball_tick() { call().call_at(fn::velm_s40_kind292_behaviour); }
};

struct RiseCase {
    std::int16_t hit_points;
    std::int32_t next;
};

class RiseTest : public ChargerTest, public ::testing::WithParamInterface<RiseCase> {};

// Above the threshold (10) it charges; at it or below it launches balls.
TEST_P(RiseTest, TheRiseEndsInChargingOrLaunchingByTheThreshold) {
    work.hit_points = GetParam().hit_points;
    object.rotation_y = 33.0f;
    turned = 40.0f;
    enter(game::section40::kChargerRise);
    tick();
    EXPECT_EQ(object.state, game::section40::kChargerRise);
    EXPECT_EQ(object.rotation_y, 40.0f);
    ended = 1;
    tick();
    EXPECT_EQ(object.state, GetParam().next);
    EXPECT_EQ(work.first_call, 0);
}

INSTANTIATE_TEST_SUITE_P(HitPoints, RiseTest,
                         ::testing::Values(RiseCase{11, game::section40::kChargerCharge},
                                           RiseCase{10, game::section40::kChargerLaunch},
                                           RiseCase{1, game::section40::kChargerLaunch}));

struct SwayCase {
    float locked;
    float sine;
    float heading;
};

class SwayTest : public ChargerTest, public ::testing::WithParamInterface<SwayCase> {};

// The sway angle 10 (the sine's argument 10 degrees in radians, 0.17453292f), 20 times the sine
// added to the locked heading and wrapped: 350 + 10 wraps to 0, and 0 - 1e-6 wraps to 360.0f (the
// float nearest 359.999999), which is stored as 0.
TEST_P(SwayTest, TheChargeSwaysAboutTheLockedHeading) {
    enter(game::section40::kChargerCharge);
    tick();
    work.counter[0] = game::section40::kChargeRun;
    work.value_float[5] = GetParam().locked;
    sine = GetParam().sine;
    g_world_equation_sites.clear();
    tick();
    EXPECT_EQ(work.counter[2], 10);
    ASSERT_EQ(sine_arguments.size(), 1u);
    EXPECT_EQ(sine_arguments[0], 0.17453292f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(float{work.heading}), std::bit_cast<std::uint32_t>(GetParam().heading));
    EXPECT_EQ(object.rotation_y, GetParam().heading);
    EXPECT_EQ(g_world_equation_sites,
              (std::vector<std::uint32_t>{site::kSwayHeadingSite, site::kChargeSpeedSite, site::kChargeYawSite}));
}

INSTANTIATE_TEST_SUITE_P(Sways, SwayTest,
                         ::testing::Values(SwayCase{350.0f, 0.5f, 0.0f}, SwayCase{0.0f, -5e-8f, 0.0f},
                                           SwayCase{2.0f, -0.25f, 357.0f}, SwayCase{100.0f, 0.0f, 100.0f}));

// Aimed within 10 degrees with the player within 500 it locks its heading and charges, 6, 7 ... up
// to 11 a frame; the player leaving the circle mid-sway starts the state over at speed 5.
TEST_F(ChargerTest, TheChargeGathersSpeedAndStopsWhenThePlayerLeaves) {
    turned = 80.0f;
    player_angle = 75.0f;
    enter(game::section40::kChargerCharge);
    tick();
    EXPECT_EQ(work.counter[0], game::section40::kChargeRun);
    EXPECT_EQ(work.value_float[5], 80.0f);
    EXPECT_EQ(work.speed, 5.0f);
    for (float expected : {6.0f, 7.0f, 8.0f, 9.0f, 10.0f, 11.0f, 11.0f}) {
        tick();
        EXPECT_EQ(work.speed, expected);
    }
    flat_distance = 600.0f;
    tick();
    EXPECT_EQ(work.first_call, 0);
    tick();
    EXPECT_EQ(work.speed, 5.0f);
    EXPECT_EQ(work.counter[0], game::section40::kChargeAim);
}

// A wall starts a recoil at speed 5 with the yaw left where it was; ten frames later the state
// starts over facing its yaw.
TEST_F(ChargerTest, ARecoilLastsTenFramesAfterItsStart) {
    turned = 80.0f;
    player_angle = 200.0f;
    enter(game::section40::kChargerCharge);
    tick();
    object.rotation_y = 80.0f;
    blocked = 1;
    bounced = 260.0f;
    tick();
    blocked = 0;
    EXPECT_EQ(work.counter[1], 1);
    EXPECT_EQ(work.heading, 260.0f);
    EXPECT_EQ(object.rotation_y, 80.0f);
    for (int frame = 2; frame <= 10; ++frame) {
        tick();
        EXPECT_EQ(work.counter[1], frame);
        EXPECT_EQ(work.first_call, 1);
    }
    tick();
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.heading, 80.0f);
}

// Facing the player within 5 it makes the ball (axes 2, 0, 1) at its place; the ball, held 90 above
// and 200 ahead, grows by the overlay's 0.5 a frame (0.1f + 0.5 rounds to 0.6f, then 1.1f); at 1.0
// the charger lets it go, turns about and backs off 9, 6, 3, then aims again at 2.
TEST_F(ChargerTest, TheChargerGrowsItsBallAndBacksOffWhenItLetsItGo) {
    work.hit_points = 5;
    object.rotation_y = 0.0f;
    enter(game::section40::kChargerLaunch);
    ended = 1;
    tick();
    EXPECT_EQ(work.counter[0], game::section40::kLaunchAim);
    EXPECT_EQ(work.speed, 2.0f);
    turned = 0.0f;
    player_angle = 3.0f;
    tick();
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].list, game::section40::kBallList);
    EXPECT_EQ(created[0].x, 100.0f);
    EXPECT_EQ(created[0].yaw, 0.0f);
    EXPECT_EQ(work.counter[0], game::section40::kLaunchHold);
    const velm_object_record ball = child(0);
    const std::uint32_t charger = object.address();

    // The point (0, 90, 200) of the charger's frame: its yaw about the vertical axis, then its place
    // (on the ground at 0 by now); the ball stands where the transform puts it.
    object.rotation_y = 30.0f;
    std::vector<std::array<float, 4>> frame;
    stand_in(fn0::velm_mtxf_rotate_axis, [&](std::uint8_t* r, guest_context* c) {
        const GuestArgs args{r, c};
        frame.push_back({args.float_bits(1), args.float_bits(2), args.float_bits(3), args.float_bits(4)});
    });
    stand_in(fn0::velm_mtxf_translate, [&](std::uint8_t* r, guest_context* c) {
        const GuestArgs args{r, c};
        frame.push_back({args.float_bits(1), args.float_bits(2), args.float_bits(3), 0.0f});
    });
    stand_in(fn0::velm_mtxf_transform_point, [&](std::uint8_t* r, guest_context* c) {
        const GuestArgs args{r, c};
        frame.push_back({args.float_bits(1), args.float_bits(2), args.float_bits(3), 0.0f});
        mem.set_f32(args.u32(4), 11.0f);
        mem.set_f32(args.u32(5), 22.0f);
        mem.set_f32(args.u32(6), 33.0f);
    });
    work_of(ball).first_call = 0;
    become(ball.address());
    ball_tick();
    EXPECT_EQ(frame, (std::vector<std::array<float, 4>>{
                         {30.0f, 0.0f, 1.0f, 0.0f}, {100.0f, 0.0f, 300.0f, 0.0f}, {0.0f, 90.0f, 200.0f, 0.0f}}));
    EXPECT_EQ(ball.x, 11.0f);
    EXPECT_EQ(ball.y, 22.0f);
    EXPECT_EQ(ball.z, 33.0f);
    EXPECT_EQ(ball.rotation_y, 30.0f);
    EXPECT_EQ(work_of(ball).heading, 30.0f);
    EXPECT_EQ(ball.scale_x, 0.6f) << "0.1 and one step";
    EXPECT_EQ(ball.scale_y, 0.6f);
    EXPECT_EQ(ball.scale_z, 0.6f);
    ball_tick();
    EXPECT_EQ(ball.scale_x, 1.1f);

    become(charger);
    tick();
    const auto detached = calls_to(fn3::velm_object_detach_child);
    ASSERT_EQ(detached.size(), 1u);
    EXPECT_EQ(detached[0].args[1], 0u);
    EXPECT_EQ(work.counter[0], game::section40::kLaunchBackOff);
    EXPECT_EQ(work.heading, 180.0f);
    EXPECT_EQ(work.speed, 9.0f);
    work.child[0] = -1;
    tick();
    EXPECT_EQ(work.speed, 6.0f);
    tick();
    EXPECT_EQ(work.speed, 3.0f);
    EXPECT_EQ(object.rotation_y, 30.0f) << "still facing the player";
    tick();
    EXPECT_EQ(work.speed, 2.0f);
    EXPECT_EQ(work.counter[0], game::section40::kLaunchAim);
}

TEST_F(ChargerTest, AReplayedBallIsPlacedButNeitherGrowsNorTurnsItsYaw) {
    const velm_object_record parent{mem, object.address()};
    parent.rotation_y = 0.0f;
    const velm_object_record ball{mem, make_child(parent, 0)};
    become(ball.address());
    ball_tick();
    work_of(ball).heading = 55.0f;
    ball.scale_x = 0.5f;
    ball.rotation_y = 77.0f;
    g_ball_replay = true;
    ball_tick();
    EXPECT_EQ(ball.y, 290.0f) << "90 above the charger";
    EXPECT_EQ(ball.scale_x, 0.5f);
    EXPECT_EQ(ball.rotation_y, 77.0f);
    EXPECT_EQ(velm_object_work(mem, ball.work).heading, 0.0f);
}

struct PitchCase {
    float toward;
    float flight;
};

class BallPitchTest : public ChargerTest, public ::testing::WithParamInterface<PitchCase> {};

// The pitch toward the player folded into [0, 90] or [270, 360) (100 folds to 80, 200 to 340), then
// kept within 20 of level: above 20 up to 180 becomes 20, above 180 below 340 becomes 340.
TEST_P(BallPitchTest, TheReleasedBallFliesWithin20DegreesOfLevel) {
    player_pitch = GetParam().toward;
    enter(game::stage_overlays::kStateFirst);
    ball_tick();
    EXPECT_EQ(work.counter[1], 1);
    EXPECT_EQ(work.speed, 25.0f);
    EXPECT_EQ(work.pitch, GetParam().flight);
    EXPECT_EQ(work.hit_flash, 1);
    const auto sound = calls_to(fn0::velm_object_play_sound);
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_EQ(sound[0].args[2], 240u);
}

INSTANTIATE_TEST_SUITE_P(Pitches, BallPitchTest,
                         ::testing::Values(PitchCase{10.0f, 10.0f}, PitchCase{20.0f, 20.0f}, PitchCase{30.0f, 20.0f},
                                           PitchCase{100.0f, 20.0f}, PitchCase{200.0f, 340.0f},
                                           PitchCase{300.0f, 340.0f}, PitchCase{340.0f, 340.0f},
                                           PitchCase{350.0f, 350.0f}));

// A released ball ends on its first contact, wall or ground within 50 below; a held one tests none.
TEST_F(ChargerTest, AFlyingBallEndsOnWhatItTouchesFirst) {
    const velm_object_record parent{mem, object.address()};
    const velm_object_record ball{mem, make_child(parent, 0)};
    become(ball.address());
    contact = 1;
    blocked = 1;
    floor_hit = 1;
    ball_tick();
    EXPECT_EQ(ball.state, game::stage_overlays::kStateFirst) << "held";
    velm_object_work{mem, ball.work}.parent = -1;
    contact = 0;
    blocked = 0;
    floor_hit = 0;
    ball_tick();
    EXPECT_EQ(ball.state, game::stage_overlays::kStateFirst);
    floor_hit = 1;
    ball_tick();
    EXPECT_EQ(ball.state, kStateDefeated);
    ball_tick();
    EXPECT_EQ(destroyed(), 1u);
}

// A killing hit lets a held ball go; 15 frames after landing on its back the charger shrinks and
// sinks, and once small enough is removed at height 70 whatever its height.
TEST_F(ChargerTest, TheFallLetsTheBallGoAndEndsAtHeight70) {
    mem.set_f64(game::section40::kFallAcceleration, 30.0);
    mem.set_f64(game::section40::kFallLift, 0.0);
    mem.set_f64(game::section40::kShrinkEnd, 0.5);
    mem.set_f64(game::section40::kShrinkStep, 0.25);
    work.child[0] = 45;
    object.rotation_x = 0.0f;
    enter(kStateDefeated);
    tick();
    EXPECT_EQ(calls_to(fn3::velm_object_detach_child).size(), 1u);
    EXPECT_EQ(object.rotation_x, 330.0f);
    tick();
    EXPECT_EQ(object.rotation_x, 270.0f) << "330 - 60";
    tick();
    EXPECT_EQ(object.rotation_x, 270.0f) << "landed";
    EXPECT_EQ(work.pitch, 90.0f);
    for (int frame = 2; frame < 15; ++frame) {
        tick();
    }
    EXPECT_TRUE(calls_to(fn3::velm_object_set_scale).empty());
    object.y = 1234.0f;
    tick();
    tick();
    EXPECT_EQ(work.value_float[5], 0.5f);
    EXPECT_EQ(destroyed(), 0u);
    tick();
    EXPECT_EQ(destroyed(), 1u);
    EXPECT_EQ(object.y, 70.0f);
    EXPECT_EQ(calls_to(fn3::velm_object_set_scale).size(), 3u);
}

}  // namespace section40_charger_and_ball_test
