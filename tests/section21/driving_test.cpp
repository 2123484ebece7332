// The driving model on synthetic constants: the start charge and boost, the top speeds by
// position, the off-road and coasting drive, the brake and its release, the slide, the stick's
// shaping, the turn measures and the steering with drift and pull. Expected float bits come from
// the rules by hand or from steering_reference.py beside this file.
#include "game/section21/driving.h"
#include "driving_fixture.h"
#include "game/section00/random_angles.h"
#include "game/section21/addresses.h"
#include "game/section21/race_state.h"
#include "osemu/os_records.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace driving_test {

using namespace game::section21;
using section21_test::bits_of;
using section21_test::DrivingTest;
using section21_test::kGrass;
using section21_test::kNoEffect;
using section21_test::kRoad;

float from_bits(std::uint32_t bits) { return std::bit_cast<float>(bits); }

class Throttle : public DrivingTest {};

TEST_F(Throttle, TheStartChargeAtTheRacesFirstTickGivesItsBoostOnce) {
    struct Case {
        std::int32_t charge;
        float drive;  // after the boost and a tick of A on the road (+1.0)
        std::int32_t charge_after;
    };
    for (const Case& c :
         {Case{18, 4.0f, 0}, Case{19, 5.0f, 0}, Case{20, 6.0f, 0}, Case{21, 5.0f, 0}, Case{22, 4.0f, 0},
          Case{17, 1.5f, 0}, Case{23, 1.5f, 0}, Case{1, 1.5f, 0}, Case{0, 1.5f, 0}, Case{-3, 1.5f, -3}}) {
        mem.set_s16(kPhase, kPhaseRace);
        racer().position = 1;
        racer().drive = 0.5f;
        racer().start_charge = c.charge;
        hold(osemu::kContButtonA);
        step(velm_s21_mini_801C7170);
        EXPECT_EQ(racer().drive, c.drive) << c.charge;
        EXPECT_EQ(racer().drive_sq, c.drive * c.drive) << c.charge;
        EXPECT_EQ(racer().start_charge, c.charge_after) << c.charge;
    }
}

TEST_F(Throttle, AHumanHoldingAThroughTheStartGetsNoBoostAndEachTickWithoutACostsFive) {
    mem.set_s16(kPhase, kPhaseSetUpWait);
    mem.set_s16(kPhaseTimer, 60);
    racer().position = 1;
    hold(osemu::kContButtonA);
    // Through phases 0 and 1 as the race's update steps them, to the countdown's last tick.
    while (mem.s16(kPhase) != kPhaseCountdown || mem.s16(kPhaseTimer) != 0) {
        call(velm_s21_mini_801C9B00);
        step(velm_s21_mini_801C7170);
    }
    EXPECT_EQ(racer().start_charge, 60 + 66);
    racer().drive = 0.5f;
    call(velm_s21_mini_801C9B00);
    step(velm_s21_mini_801C7170);
    EXPECT_EQ(mem.s16(kPhase), kPhaseRace);
    EXPECT_EQ(racer().start_charge, 0);
    EXPECT_EQ(racer().drive, 1.5f);

    mem.set_s16(kPhase, kPhaseCountdown);
    racer().start_charge = 24;
    hold(0);
    step(velm_s21_mini_801C7170);
    EXPECT_EQ(racer().start_charge, 19);
    hold(osemu::kContButtonA);
    step(velm_s21_mini_801C7170);
    EXPECT_EQ(racer().start_charge, 20);
    racer().start_charge = 3;
    hold(0);
    step(velm_s21_mini_801C7170);
    EXPECT_EQ(racer().start_charge, 0);
}

TEST_F(Throttle, AComputersChargeIsANewRandomDrawEachTick) {
    mem.set_s16(kPhase, kPhaseCountdown);
    racer().computer = 1;
    for (int tick = 0; tick < 3; ++tick) {
        const std::uint16_t state = mem.u16(game::section00::kRandomState);
        const std::int32_t drawn = call(velm_random_below, {15}).s_v0();
        mem.set_u16(game::section00::kRandomState, state);
        step(velm_s21_mini_801C7170);
        EXPECT_EQ(racer().start_charge, drawn + 15);
        EXPECT_NE(mem.u16(game::section00::kRandomState), state);
    }
}

struct CapCase {
    float drive_before;
    std::int16_t position;
    std::int16_t computer;
    std::uint32_t drive;
    std::uint32_t drive_sq;
};

class TopSpeed : public DrivingTest, public ::testing::WithParamInterface<CapCase> {};

TEST_P(TopSpeed, OnTheRoadDependsOnThePositionAndTheHumanThresholds) {
    const CapCase& c = GetParam();
    mem.set_s16(kPhase, kPhaseRace);
    racer().drive = c.drive_before;
    racer().position = c.position;
    racer().computer = c.computer;
    hold(osemu::kContButtonA);
    step(velm_s21_mini_801C7170);
    EXPECT_EQ(bits_of(racer().drive), c.drive);
    EXPECT_EQ(bits_of(racer().drive_sq), c.drive_sq);
}

// 6.9 + 1.0 is 7.9 (drive_sq 62.41); 6.2 + 1.0 is 7.2, whose square 0x424F5C28 lies just below the
// cap 51.84 (0x424F5C29); 6.0 + 1.0 reaches 49.0 exactly. The thresholds are 50, 53 and 56.
INSTANTIATE_TEST_SUITE_P(
    Positions, TopSpeed,
    ::testing::Values(CapCase{6.9f, 1, 0, bits_of(7.0f), bits_of(49.0f)},
                      CapCase{6.9f, 2, 0, bits_of(7.2f), bits_of(51.84f)},
                      CapCase{6.9f, 3, 0, bits_of(7.4f), bits_of(54.76f)},
                      CapCase{6.9f, 4, 0, bits_of(7.6f), bits_of(57.76f)},
                      CapCase{6.9f, 3, 1, bits_of(7.0f), bits_of(49.0f)}, CapCase{6.9f, 0, 0, 0x40FCCCCD, 0x4279A3D7},
                      CapCase{6.9f, 5, 1, 0x40FCCCCD, 0x4279A3D7}, CapCase{6.2f, 2, 0, bits_of(7.2f), bits_of(51.84f)},
                      CapCase{6.2f, 3, 0, 0x40E66666, 0x424F5C28}, CapCase{6.0f, 1, 0, bits_of(7.0f), bits_of(49.0f)},
                      CapCase{6.0f, 2, 0, bits_of(7.0f), bits_of(49.0f)}));

TEST_F(Throttle, OffTheRoadAFastCarSlowsWithAHeldAndKeepsItsOldDriveSquare) {
    struct Case {
        float drive;
        std::int16_t computer;
        std::uint32_t drive_after;
        std::uint32_t drive_sq_after;
    };
    for (const Case& c : {Case{6.0f, 0, 0x40B80000, bits_of(33.0f)}, Case{6.0f, 1, 0x40B00000, bits_of(33.0f)},
                          Case{3.0f, 0, 0x40700000, 0x41610000}, Case{4.9f, 1, bits_of(5.0f), bits_of(25.0f)},
                          Case{5.0f, 0, bits_of(5.0f), bits_of(25.0f)}}) {
        mem.set_s16(kPhase, kPhaseRace);
        racer().surface = kGrass;
        racer().drive = c.drive;
        racer().drive_sq = 33.0f;
        racer().computer = c.computer;
        hold(osemu::kContButtonA);
        step(velm_s21_mini_801C7170);
        EXPECT_EQ(bits_of(racer().drive), c.drive_after) << c.drive;
        EXPECT_EQ(bits_of(racer().drive_sq), c.drive_sq_after) << c.drive;
    }
}

TEST_F(Throttle, WithoutAACarCoastsAndAlmostStoppedStops) {
    struct Case {
        std::uint32_t surface;
        float drive_sq;
        std::uint32_t drive_after;
        std::uint32_t drive_sq_after;
    };
    for (const Case& c : {Case{kRoad, 4.0f, 0x3FE66666, 0x404F5C28}, Case{kGrass, 4.0f, 0x3FB33333, 0x3FFAE147},
                          Case{kRoad, 0.01f, 0, 0}, Case{kGrass, 0.04f, 0, 0}, Case{kGrass, 0.02f, 0, 0}}) {
        mem.set_s16(kPhase, kPhaseRace);
        racer().surface = c.surface;
        racer().drive = 2.0f;
        racer().drive_sq = c.drive_sq;
        hold(osemu::kContButtonB);
        step(velm_s21_mini_801C7170);
        EXPECT_EQ(bits_of(racer().drive), c.drive_after) << c.drive_sq;
        EXPECT_EQ(bits_of(racer().drive_sq), c.drive_sq_after) << c.drive_sq;
    }
}

class Brake : public DrivingTest {};

TEST_F(Brake, AStartInTheRaceSetsTheTimerAndPlaysTheBrakeSoundAndTheBrakeBuildsToItsCap) {
    struct Case {
        std::uint32_t surface;
        float brake;
        float brake_after;
        float brake_sq_after;
    };
    for (const Case& c : {Case{kRoad, 0.0f, 1.5f, 2.25f}, Case{kGrass, 0.0f, 1.25f, 1.5625f},
                          Case{kRoad, 6.0f, 7.0f, 49.0f}, Case{kGrass, 5.0f, 6.0f, 36.0f}}) {
        mem.set_s16(kPhase, kPhaseRace);
        racer().surface = c.surface;
        racer().brake = c.brake;
        racer().braking = 0;
        racer().steer_timer = 0;
        clear_effect();
        hold(osemu::kContButtonB);
        step(velm_s21_player_brake);
        EXPECT_EQ(racer().brake, c.brake_after);
        EXPECT_EQ(racer().brake_sq, c.brake_sq_after);
        EXPECT_EQ(racer().braking, 1);
        EXPECT_EQ(racer().steer_timer, 10);
        EXPECT_EQ(last_effect(), 263);
    }
}

TEST_F(Brake, BeforeTheRaceOrWhileHeldNoSoundPlaysAndTheTimerIsLeft) {
    mem.set_s16(kPhase, kPhaseCountdown);
    hold(osemu::kContButtonB);
    step(velm_s21_player_brake);
    EXPECT_EQ(last_effect(), kNoEffect);
    EXPECT_EQ(racer().steer_timer, 10);
    mem.set_s16(kPhase, kPhaseRace);
    racer().steer_timer = 4;
    step(velm_s21_player_brake);
    EXPECT_EQ(last_effect(), kNoEffect);
    EXPECT_EQ(racer().steer_timer, 4);
    EXPECT_EQ(racer().brake, 3.0f);
}

TEST_F(Brake, TheReleaseTakesTheBrakeOffTheDriveButNotBelowZero) {
    struct Case {
        std::int16_t braking;
        float drive;
        float drive_after;
    };
    for (const Case& c : {Case{1, 5.0f, 3.0f}, Case{1, 1.5f, 0.0f}, Case{1, 2.0f, 0.0f}, Case{0, 5.0f, 5.0f}}) {
        racer().braking = c.braking;
        racer().drive = c.drive;
        racer().drive_sq = 77.0f;
        racer().brake = 2.0f;
        racer().brake_sq = 4.0f;
        hold(osemu::kContButtonA);
        step(velm_s21_player_brake);
        EXPECT_EQ(racer().drive, c.drive_after) << c.drive;
        EXPECT_EQ(racer().drive_sq, c.braking != 0 ? c.drive_after * c.drive_after : 77.0f) << c.drive;
        EXPECT_EQ(racer().brake, 0.0f);
        EXPECT_EQ(racer().brake_sq, 0.0f);
        EXPECT_EQ(racer().braking, 0);
    }
}

TEST_F(DrivingTest, TheSlideComesFromTheBrakeUnlessTheTimerFreezesItElseFromTheDrive) {
    struct Case {
        float brake_sq;
        std::int16_t timer;
        float drive_sq;
        float slide;
    };
    for (const Case& c : {Case{4.0f, 0, 9.0f, 0.5f}, Case{4.0f, 3, 9.0f, -7.0f}, Case{0.0f, 3, 16.0f, 1.0f},
                          Case{0.0f, 0, 0.0f, 0.0f}}) {
        racer().brake_sq = c.brake_sq;
        racer().steer_timer = c.timer;
        racer().drive_sq = c.drive_sq;
        racer().slide = -7.0f;
        step(velm_s21_player_slide);
        EXPECT_EQ(racer().slide, c.slide) << c.brake_sq << " " << c.timer;
    }
}

TEST_F(DrivingTest, TheStickIsCentredWithinTenAndLimitedToSixty) {
    struct Case {
        std::int8_t in;
        std::int8_t out;
    };
    for (const Case& c : {Case{0, 0}, Case{10, 0}, Case{-10, 0}, Case{11, 11}, Case{-11, -11}, Case{60, 60},
                          Case{61, 60}, Case{-61, -60}, Case{127, 60}, Case{-128, -60}, Case{-60, -60}}) {
        stick(c.in);
        step(velm_s21_stick_shape);
        EXPECT_EQ(stick_now(), c.out) << int{c.in};
    }
}

TEST_F(DrivingTest, TheTurnSideAndGapMeasureFromTheHeadingToTheFacing) {
    struct Case {
        float facing;
        float heading;
        std::int32_t side;
        float gap;
    };
    for (const Case& c : {Case{100.0f, 90.0f, 1, 10.0f}, Case{90.0f, 100.0f, -1, 10.0f}, Case{10.0f, 350.0f, 1, 20.0f},
                          Case{350.0f, 10.0f, -1, 20.0f}, Case{45.0f, 45.0f, 1, 0.0f}, Case{200.0f, 20.0f, -1, 180.0f},
                          Case{-400.0f, 0.0f, 0, 0.0f}}) {
        facing() = c.facing;
        racer().heading = c.heading;
        EXPECT_EQ(call(velm_s21_turn_side, {kPlayer, body().address()}).s_v0(), c.side) << c.facing;
        EXPECT_EQ(call(velm_s21_turn_gap, {kPlayer, body().address()}).f0(), c.gap) << c.facing;
    }
}

struct SteerCase {
    const char* name;
    std::int16_t course;
    std::uint32_t surface;
    std::uint16_t contact_bits;
    std::int16_t computer;
    std::int8_t stick;
    float facing;
    float heading;
    float drive;
    float brake;
    float brake_sq;
    float slide;
    std::uint32_t facing_after;
    std::uint32_t heading_after;
    std::uint32_t steer_after;  // 0x7FC00001: left as it was
};
constexpr std::uint32_t kSteerUnchanged = 0x7FC00001;
constexpr float kPreviousSteer = 0.2f;

class Steering : public DrivingTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(Steering, TurnsTheFacingAndLeadsTheHeadingAsTheReferenceWorksItOut) {
    const SteerCase& c = GetParam();
    mem.set_s16(kCourse, c.course);
    racer().surface = c.surface;
    racer().contact_bits = c.contact_bits;
    racer().computer = c.computer;
    stick(c.stick);
    facing() = c.facing;
    racer().heading = c.heading;
    racer().drive = c.drive;
    racer().brake = c.brake;
    racer().brake_sq = c.brake_sq;
    racer().slide = c.slide;
    racer().steer = kPreviousSteer;
    step(velm_s21_player_steer);
    EXPECT_EQ(bits_of(facing()), c.facing_after);
    EXPECT_EQ(bits_of(racer().heading), c.heading_after);
    EXPECT_EQ(bits_of(racer().steer), c.steer_after == kSteerUnchanged ? bits_of(kPreviousSteer) : c.steer_after);
    const float drive_sq = c.drive * c.drive;
    EXPECT_EQ(racer().drive_sq, drive_sq);
    EXPECT_EQ(racer().thrust, drive_sq - c.brake_sq);
    // The heading factor is 0.0 here: every vector takes the game's sine and cosine of 0.
    EXPECT_EQ(racer().thrust_x, (drive_sq - c.brake_sq) * sine_of_zero());
    EXPECT_EQ(racer().thrust_z, (drive_sq - c.brake_sq) * cosine_of_zero());
    EXPECT_EQ(racer().slide_x, c.slide * sine_of_zero());
    EXPECT_EQ(racer().slide_z, c.slide * cosine_of_zero());
}

INSTANTIATE_TEST_SUITE_P(Cases, Steering,
                         ::testing::Values(SteerCase{"straight", 0, kRoad, 0, 0, 40, 100.0f, 90.0f, 5.5f, 0.0f, 0.0f,
                                                     0.5f, 0x42BCAFBE, 0x42BCAFBE, 0xC0A48F5D},
                                           SteerCase{"drift_pulled_past", 1, kRoad, 4, 0, 40, 100.0f, 90.0f, 5.5f, 0.0f,
                                                     0.0f, 2.5f, 0x42BCAFBE, 0x42BCAFBE, 0xBEAF5C36},
                                           SteerCase{"drift_kept", 0, kRoad, 8, 1, 40, 100.0f, 90.0f, 5.5f, 0.0f, 0.0f,
                                                     2.5f, 0x42BCAFBE, 0x42BAE413, 0xBEAF5C36},
                                           SteerCase{"steep_road_human", 2, kRoad, 3, 0, 50, 100.0f, 90.0f, 6.0f, 1.0f,
                                                     1.0f, 2.5f, 0x42C10000, 0x42C10000, kSteerUnchanged},
                                           SteerCase{"steep_road_computer_limit", 3, kRoad, 0, 1, -50, 100.0f, 90.0f,
                                                     6.0f, 1.0f, 1.0f, 0.5f, 0x42CE0000, 0x42CE0000, kSteerUnchanged},
                                           SteerCase{"steep_road_human_inside", 2, kRoad, 0, 0, -30, 100.0f, 95.0f,
                                                     6.0f, 1.0f, 1.0f, 0.5f, 0x42CC3333, 0x42CC3333, kSteerUnchanged},
                                           SteerCase{"steep_off_road", 3, kGrass, 0, 0, 20, 100.0f, 95.0f, 6.0f, 1.0f,
                                                     1.0f, 0.5f, 0x42C53333, 0x42C53333, kSteerUnchanged},
                                           SteerCase{"two_walls_road", 0, kRoad, 3, 0, 33, 100.0f, 90.0f, 5.5f, 0.0f,
                                                     0.0f, 0.5f, 0x42C0BD71, 0x42C0BD71, 0xC06851EC},
                                           SteerCase{"two_walls_off_road", 1, kGrass, 6, 0, 33, 100.0f, 90.0f, 5.5f,
                                                     0.0f, 0.0f, 0.5f, 0x42BF6B85, 0x42BF6B85, 0xC06851EC}),
                         [](const ::testing::TestParamInfo<SteerCase>& info) { return std::string(info.param.name); });

TEST_F(DrivingTest, ASlidingReversalRestartsTheSteerTimerAndMarksTheDrift) {
    mem.set_s16(kCourse, 0);
    stick(40);
    racer().drive = 5.5f;
    racer().slide = 2.5f;
    racer().steer = kPreviousSteer;
    step(velm_s21_player_steer);
    EXPECT_EQ(racer().steer_timer, 10);
    EXPECT_EQ(racer().drifting, 1);
}

TEST_F(DrivingTest, AWideTurnGapCostsDrive) {
    mem.set_s16(kCourse, 0);
    facing() = 100.0f;
    racer().heading = 10.0f;
    racer().drive = 5.5f;
    racer().slide = 0.5f;
    step(velm_s21_player_steer);
    EXPECT_EQ(bits_of(racer().drive), 0x40A80000u);
    EXPECT_EQ(bits_of(racer().drive_sq), 0x41DC8000u);
}

TEST_F(DrivingTest, ABrakeAsStrongAsTheDriveStopsTheCarAndSkipsTheVectors) {
    for (const float brake_sq : {36.0f, 40.0f}) {
        mem.set_s16(kCourse, 0);
        stick(50);
        facing() = 123.0f;
        racer().heading = 90.0f;
        racer().drive = 6.0f;
        racer().brake_sq = brake_sq;
        racer().thrust_x = 9.0f;
        racer().thrust_z = 9.5f;
        racer().slide_x = 8.0f;
        racer().slide_z = 8.5f;
        step(velm_s21_player_steer);
        EXPECT_EQ(racer().drive, 0.0f);
        EXPECT_EQ(racer().drive_sq, 0.0f);
        EXPECT_EQ(racer().thrust, 0.0f);
        EXPECT_EQ(racer().heading, 123.0f);
        EXPECT_EQ(facing(), 123.0f);
        EXPECT_EQ(racer().thrust_x, 9.0f);
        EXPECT_EQ(racer().thrust_z, 9.5f);
        EXPECT_EQ(racer().slide_x, 8.0f);
        EXPECT_EQ(racer().slide_z, 8.5f);
    }
}

}  // namespace driving_test
