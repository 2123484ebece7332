// The player's motion: the demo input, the stick level and direction, turning, the speed drive to
// the character's speeds with its clamps, air, flight and float steering, the velocity from speed,
// heading and pitch, and gravity with its terminal speed. Float results are bit for bit from
// tests/section03/player_single_precision_steps.py.
#include "game/section03/player_motion.h"

#include "game/section03/hook_sites.h"
#include "player_room_fixture.h"
#include "runtime/native_hooks/player.h"
#include "runtime/native_hooks/simulation_time.h"
#include "runtime/native_hooks/world_module.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace player_motion_test {

using namespace game::section03;
using section03_test::float_bits;
using section03_test::kGravity;
namespace player_globals = section03_test::player_globals;

constexpr std::uint32_t kDemoTable = 0x80660000;

struct DriveCall {
    float speed, target, acceleration, drift, top;
    std::uint32_t owner;
};
struct Publication {
    float value, unit;
    std::uint32_t key, owner, field;
};
struct GravityCall {
    float vy, gravity, terminal;
    std::uint32_t owner;
};
struct SiteVisit {
    std::uint32_t site;
    float velocity_x, velocity_y;
};

// What the native hooks saw and what the preview answers. The hooks are plain functions, so these
// live at file level; each test starts from a fresh set, whatever ran before it.
std::vector<DriveCall> g_drive_calls;
std::vector<Publication> g_publications;
std::vector<GravityCall> g_gravity_calls;
std::vector<SiteVisit> g_visits;
std::vector<std::uint32_t> g_projection_sites;
std::vector<float> g_site_floats;
std::int32_t g_preview_answer = 0;
std::uint32_t g_preview_site = 0;
std::uint32_t g_site_v0 = 0;

class PlayerMotionTest : public section03_test::PlayerRoomTest {
protected:
    PlayerMotionTest() {
        g_drive_calls.clear();
        g_publications.clear();
        g_gravity_calls.clear();
        g_visits.clear();
        g_projection_sites.clear();
        g_site_floats.clear();
        g_preview_answer = 0;
        g_preview_site = 0;
        g_site_v0 = 0;
    }
    void speed_approach(std::int32_t level) { call(velm_player_speed_approach, {static_cast<std::uint32_t>(level)}); }
    void stick_angle(float degrees) const { mem.set_f32(player_globals::kStickAngle, degrees); }
};

TEST_F(PlayerMotionTest, ADemoRecordReplacesTheInputUntilTheEndMarkerHoldsItAtRest) {
    ram.write_words(kDemoTable, {0x0011FFE7, 0x80004000, 0x0000FFFF, 0x00010002, 10000u << 16, 0x12345678});
    mem.set_u32(velm_world_globals::kDemoInputBuffer, kDemoTable);
    mem.set_s16(velm_world_globals::kDemoInputIndex, 0);

    call(velm_player_demo_input_step);
    EXPECT_EQ(mem.f32(player_globals::kStickX), 17.0f);
    EXPECT_EQ(mem.f32(player_globals::kStickZ), -25.0f);
    EXPECT_EQ(mem.u16(player_globals::kButtonsHeld), 0x8000);
    EXPECT_EQ(mem.u16(player_globals::kButtonsPressed), 0x4000);
    EXPECT_EQ(mem.s16(velm_world_globals::kDemoInputIndex), 1);

    call(velm_player_demo_input_step);
    EXPECT_EQ(mem.f32(player_globals::kStickX), 0.0f);
    EXPECT_EQ(mem.f32(player_globals::kStickZ), -1.0f);
    EXPECT_EQ(mem.u16(player_globals::kButtonsHeld), 1);
    EXPECT_EQ(mem.u16(player_globals::kButtonsPressed), 2);

    for (int tick = 0; tick < 2; ++tick) {
        call(velm_player_demo_input_step);
        EXPECT_EQ(mem.f32(player_globals::kStickX), 0.0f);
        EXPECT_EQ(mem.f32(player_globals::kStickZ), 0.0f);
        EXPECT_EQ(mem.u16(player_globals::kButtonsHeld), 0);
        EXPECT_EQ(mem.u16(player_globals::kButtonsPressed), 0);
        EXPECT_EQ(mem.s16(velm_world_globals::kDemoInputIndex), 2) << "the index stays on the end marker";
    }
}

// With no buffer set up the step read guest address 0, and past the buffer's last record it read
// whatever follows the buffer: the input rests instead, and the index stays.
TEST_F(PlayerMotionTest, WithoutADemoBufferOrPastItsEndTheInputRests) {
    struct Case {
        const char* what;
        std::uint32_t buffer;
        std::int16_t index;
    };
    const Case cases[] = {
        {"no buffer", 0, 0},
        {"past the last record", kDemoTable, static_cast<std::int16_t>(velm_world_globals::kDemoInputRecords)},
        {"before the first record", kDemoTable, -1},
    };
    // A record that would move the player, at every place the cases could read.
    for (const std::uint32_t at : {kDemoTable - 8, kDemoTable + velm_world_globals::kDemoInputBufferSize}) {
        ram.write_words(at, {0x0011FFE7, 0x80004000});
    }
    for (const Case& c : cases) {
        mem.set_f32(player_globals::kStickX, 5.0f);
        mem.set_f32(player_globals::kStickZ, 6.0f);
        mem.set_u16(player_globals::kButtonsHeld, 7);
        mem.set_u16(player_globals::kButtonsPressed, 8);
        mem.set_u32(velm_world_globals::kDemoInputBuffer, c.buffer);
        mem.set_s16(velm_world_globals::kDemoInputIndex, c.index);
        call(velm_player_demo_input_step);
        EXPECT_EQ(mem.f32(player_globals::kStickX), 0.0f) << c.what;
        EXPECT_EQ(mem.f32(player_globals::kStickZ), 0.0f) << c.what;
        EXPECT_EQ(mem.u16(player_globals::kButtonsHeld), 0) << c.what;
        EXPECT_EQ(mem.u16(player_globals::kButtonsPressed), 0) << c.what;
        EXPECT_EQ(mem.s16(velm_world_globals::kDemoInputIndex), c.index) << c.what;
    }
}

TEST_F(PlayerMotionTest, TheStickLevelFollowsTheStickLengthWithEachLimitInTheLevelAbove) {
    struct Case {
        float x, z;
        std::uint8_t level;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 0},    {9.99f, 0.0f, 0}, {6.0f, 8.0f, 1},    {0.0f, -19.9f, 1}, {12.0f, 16.0f, 2},
        {-18.0f, 24.0f, 3}, {0.0f, 49.9f, 3}, {30.0f, -40.0f, 4}, {-80.0f, 0.0f, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.z);
        params().stick_level = 9;
        set_stick(c.x, c.z);
        call(velm_player_stick_level_update);
        EXPECT_EQ(params().stick_level, c.level);
    }
}

TEST_F(PlayerMotionTest, TheStickDirectionIsClassedAgainstTheHeadingOfTheLastGroundProbe) {
    struct Case {
        std::uint8_t level;
        float probe_heading, stick;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0, 100.0f, 100.0f, 0},                                                // at rest
        {1, 100.0f, 95.0f, 1},  {3, 5.0f, 355.0f, 2},                          // exactly 10 off is no longer along
        {2, 355.0f, 5.0f, 2},   {4, 200.0f, 10.0f, 3}, {4, 10.0f, 100.0f, 3},  // 90 to the side: backward half
        {4, 100.0f, 10.0f, 3},  {4, 100.0f, 15.0f, 2}, {4, 0.0f, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.probe_heading << " " << c.stick);
        params().stick_level = c.level;
        mem.set_f32(player_globals::kProbeHeading, c.probe_heading);
        stick_angle(c.stick);
        EXPECT_EQ(call(velm_player_stick_direction_class).s_v0(), c.expected);
    }
}

TEST_F(PlayerMotionTest, TurningOnTheGroundTakesTheStickAngleOnlyWhileTheStickIsOut) {
    work().heading = 350.0f;
    stick_angle(20.5f);
    params().stick_level = 0;
    call(velm_player_turn_to_stick);
    EXPECT_EQ(work().heading, 350.0f);

    for (const float speed : {3.0f, 30.0f}) {  // below and above the level-3 speed
        work().speed = speed;
        work().heading = 350.0f;
        params().stick_level = 2;
        call(velm_player_turn_to_stick);
        EXPECT_EQ(work().heading, 20.5f) << speed;
    }
}

struct DriveCase {
    const char* what;
    bool airborne;
    std::uint8_t slippery;
    float drift;
    std::int32_t level;
    float speed;
    std::uint32_t expected_bits;
};

TEST_F(PlayerMotionTest, TheSpeedDriveStepsTowardTheLevelsSpeedAndClampsToTheTopAndMinusThirty) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const DriveCase cases[] = {
        {"ground brake at rest: 30 per tick", false, 0, 0.0f, 0, 41.5f, float_bits(11.5f)},
        {"the brake lands on the level-0 speed", false, 0, 0.0f, 0, 31.7f, float_bits(2.0f)},
        {"uphill drift", false, 0, -1.25f, 2, 7.3f, 0x4140CCCD},
        {"the level-4 target is the top speed", false, 0, 0.0f, 4, 35.0f, float_bits(38.0f)},
        {"in the air 6 per tick", true, 0, 0.0f, 0, 20.0f, float_bits(14.0f)},
        {"a level outside 1..4 aims at level 0 with 6", false, 0, 0.0f, 7, 20.0f, float_bits(14.0f)},
        {"slippery: 6 and a drift of -8 pass the target", false, 1, -8.0f, 0, 2.0f, float_bits(0.0f)},
        {"and go on falling", false, 1, -8.0f, 0, 0.0f, float_bits(-2.0f)},
        {"to -30", false, 1, -8.0f, 0, -29.0f, float_bits(-30.0f)},
        {"a drift above the top speed is clamped", false, 0, 9.0f, 4, 36.0f, float_bits(38.0f)},
        {"level 3 below its speed", false, 0, 0.0f, 3, 10.0f, float_bits(16.0f)},
    };
    for (const DriveCase& c : cases) {
        SCOPED_TRACE(c.what);
        set_airborne(c.airborne);
        params().slippery = c.slippery;
        params().surface_drift = c.drift;
        work().speed = c.speed;
        speed_approach(c.level);
        EXPECT_EQ(float_bits(work().speed), c.expected_bits);
    }
    work().speed = nan;
    speed_approach(1);
    EXPECT_TRUE(std::isnan(work().speed)) << "a speed that is not a number takes neither step";
}

TEST_F(PlayerMotionTest, WalkingAtEachStickLevelSpeedsUpBySixPerTickToThatLevelsSpeed) {
    struct Case {
        float stick_z;
        std::uint8_t level;
        std::vector<float> speeds;
    };
    const Case cases[] = {
        {-15.0f, 1, {8.0f, 9.0f, 9.0f}},
        {25.0f, 2, {8.0f, 14.0f, 17.0f, 17.0f}},
        {-40.0f, 3, {8.0f, 14.0f, 20.0f, 26.0f, 26.0f}},
        {60.0f, 4, {8.0f, 14.0f, 20.0f, 26.0f, 32.0f, 38.0f, 38.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.level});
        set_airborne(false);
        set_stick(0.0f, c.stick_z);
        work().speed = 2.0f;
        for (const float expected : c.speeds) {
            call(velm_player_stick_level_update);
            ASSERT_EQ(params().stick_level, c.level);
            speed_approach(params().stick_level);
            EXPECT_EQ(work().speed, expected);
        }
    }
    // Letting go: the speed falls by 30 per tick to the resting speed.
    set_stick(0.0f, 0.0f);
    call(velm_player_stick_level_update);
    speed_approach(params().stick_level);
    EXPECT_EQ(work().speed, 8.0f);
    speed_approach(params().stick_level);
    EXPECT_EQ(work().speed, 2.0f);
}

TEST_F(PlayerMotionTest, InsideASliceTheNativeDriveOrThePreviewGivesTheSpeedUnclamped) {
    velm_native_in_continuous_slice.install([] { return true; });
    velm_native_drive_step.install([](float s, float t, float a, float d, float top, std::uint32_t owner) {
        g_drive_calls.push_back({s, t, a, d, top, owner});
        return 99.0f;
    });
    velm_native_preview_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) {
        g_preview_site = site;
        g_site_floats = {guest_fpr_s(c, 0), guest_fpr_s(c, 2), guest_fpr_s(c, 4)};
        guest_set_fpr_s(c, 0, 7.25f);
        return g_preview_answer;
    });
    work().speed = 5.5f;
    params().surface_drift = -1.0f;
    speed_approach(2);
    EXPECT_EQ(work().speed, 99.0f) << "above the top speed: only the native drive bounds it";
    ASSERT_EQ(g_drive_calls.size(), 1u);
    EXPECT_EQ(g_drive_calls[0].speed, 5.5f);
    EXPECT_EQ(g_drive_calls[0].target, 17.0f);
    EXPECT_EQ(g_drive_calls[0].acceleration, 6.0f);
    EXPECT_EQ(g_drive_calls[0].drift, -1.0f);
    EXPECT_EQ(g_drive_calls[0].top, 38.0f);
    EXPECT_EQ(g_drive_calls[0].owner, section03_test::kPlayerWorkBlock);
    EXPECT_EQ(g_preview_site, site::kSpeedDriveSite);
    EXPECT_EQ(g_site_floats, (std::vector<float>{5.5f, 6.0f, 17.0f}));

    g_preview_answer = 1;
    work().speed = 5.5f;
    speed_approach(2);
    EXPECT_EQ(work().speed, 7.25f);
    EXPECT_EQ(g_drive_calls.size(), 1u) << "the preview's speed stands in for the drive";
}

TEST_F(PlayerMotionTest, AirSteeringLimitsTheTargetByTheTakeOffSpeedAndTurnsOntoTheStick) {
    struct Case {
        float takeoff;
        std::uint8_t level;
        float speed, expected_speed;
    };
    const Case cases[] = {
        {-1.0f, 4, 10.0f, 4.0f},   // no speed control: the level-0 speed, approached by 6 from 10
        {20.0f, 4, 10.0f, 16.0f},  // slower than the top speed: at most the level-3 speed, 10 + 6
        {20.0f, 1, 10.0f, 9.0f},
        {38.0f, 4, 10.0f, 16.0f},
        {20.0f, 0, 10.0f, 4.0f},
        // From 30 the two levels part: a take-off at the top speed (38) keeps level 4's, one just
        // below it is held to level 3's 26.
        {38.0f, 4, 30.0f, 36.0f},
        {37.5f, 4, 30.0f, 26.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.takeoff << " " << int{c.level} << " " << c.speed);
        set_airborne(true);
        params().takeoff_speed = c.takeoff;
        params().stick_level = c.level;
        work().speed = c.speed;
        work().heading = 300.0f;
        stick_angle(30.0f);
        call(velm_player_air_steer);
        EXPECT_EQ(work().speed, c.expected_speed);
        EXPECT_EQ(work().heading, c.level != 0 ? 30.0f : 300.0f);
        EXPECT_EQ(player().rotation_y, work().heading);
    }
}

TEST_F(PlayerMotionTest, TheVelocityComesFromSpeedHeadingAndPitchAndIsPublishedPerComponent) {
    velm_native_publish_drive.install([](float v, float u, std::uint32_t key, std::uint32_t owner, std::uint32_t id) {
        g_publications.push_back({v, u, key, owner, id});
    });
    const std::uint32_t w = section03_test::kPlayerWorkBlock;
    work().speed = 12.5f;
    work().heading = 30.0f;
    work().pitch = 20.0f;
    work().velocity_y = -7.0f;
    call(velm_player_set_velocity_from_heading);
    EXPECT_EQ(float_bits(work().velocity_x), 0x40C80000u);
    EXPECT_EQ(float_bits(work().velocity_z), 0x412D3481u);
    EXPECT_EQ(work().velocity_y, -7.0f) << "the vertical velocity is not touched";
    ASSERT_EQ(g_publications.size(), 2u);
    EXPECT_EQ(float_bits(g_publications[0].unit), 0x3F000000u);
    EXPECT_EQ(float_bits(g_publications[1].unit), 0x3F5DB3D8u);
    for (const Publication& p : g_publications) {
        EXPECT_EQ(p.key, float_bits(12.5f));
        EXPECT_EQ(p.owner, w);
    }
    EXPECT_EQ(g_publications[0].field, w + 0x10);
    EXPECT_EQ(g_publications[1].field, w + 0x18);

    g_publications.clear();
    work().heading = 200.0f;
    call(velm_player_set_velocity_3d);
    EXPECT_EQ(float_bits(work().velocity_x), 0xC088CEDDu);
    EXPECT_EQ(float_bits(work().velocity_z), 0xC13BF046u) << "not reduced by the pitch";
    EXPECT_EQ(float_bits(work().velocity_y), 0xC088CEDCu) << "a pitch below 180 points down";
    ASSERT_EQ(g_publications.size(), 3u);
    EXPECT_EQ(float_bits(g_publications[2].unit), 0xBEAF1D43u);
    EXPECT_EQ(g_publications[2].field, w + 0x14);

    work().vertical_speed = 10.0f;
    work().pitch = 270.0f;
    call(velm_player_set_vertical_from_pitch);
    EXPECT_EQ(float_bits(work().velocity_y), 0x41200026u);
}

TEST_F(PlayerMotionTest, TheVelocitySitesAreMetOnceTheVelocityIsWritten) {
    const auto visit = [](std::uint8_t* rdram, guest_context*, std::uint32_t site) {
        const GuestMemory mem{rdram};
        g_visits.push_back(
            {site, mem.f32(section03_test::kPlayerWorkBlock + 0x10), mem.f32(section03_test::kPlayerWorkBlock + 0x14)});
        return 1;  // the answers of these sites are not used
    };
    velm_native_preview_hook.install(visit);
    velm_native_flight_projection.install(visit);
    work().speed = 12.5f;
    work().heading = 30.0f;
    work().pitch = 270.0f;
    work().velocity_y = -7.0f;
    call(velm_player_set_velocity_from_heading);
    call(velm_player_set_velocity_3d);
    ASSERT_EQ(g_visits.size(), 2u);
    EXPECT_EQ(g_visits[0].site, site::kVelocityFromHeadingSite);
    EXPECT_EQ(float_bits(g_visits[0].velocity_x), 0x40C80000u);
    EXPECT_EQ(g_visits[1].site, site::kVelocity3dSite);
    EXPECT_EQ(g_visits[1].velocity_y, work().velocity_y);
    EXPECT_NE(g_visits[1].velocity_y, -7.0f);
    EXPECT_EQ(float_bits(work().velocity_x), 0x40C80000u) << "the answer changes nothing";
}

TEST_F(PlayerMotionTest, GravityPullsAnAirbornePlayerDownToTheTerminalSpeed) {
    struct Case {
        const char* what;
        std::int32_t state;
        bool airborne;
        float vy;
        std::uint32_t expected_bits;
    };
    const Case cases[] = {
        {"the character's gravity", 9, true, 3.1f, 0x3F199998},
        {"state 61's light gravity", 61, true, 3.1f, 0x3FCCCCCC},
        {"state 60 is thrown up", 60, false, -20.0f, float_bits(50.0f)},
        {"grounded", 8, false, 12.0f, float_bits(0.0f)},
        {"never faster than 55 down", 9, true, -54.0f, float_bits(-55.0f)},
        {"held at 55", 9, true, -55.0f, float_bits(-55.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        player().state = c.state;
        set_airborne(c.airborne);
        work().velocity_y = c.vy;
        call(velm_player_apply_gravity);
        EXPECT_EQ(float_bits(work().velocity_y), c.expected_bits);
    }
}

TEST_F(PlayerMotionTest, InsideASliceGravityIsTheNativeSlicesOrThePreviewsAndStillHeldAtTerminal) {
    velm_native_in_continuous_slice.install([] { return true; });
    velm_native_slice_gravity.install([](float vy, float g, float terminal, std::uint32_t owner) {
        g_gravity_calls.push_back({vy, g, terminal, owner});
        return -60.0f;
    });
    velm_native_preview_hook.install([](std::uint8_t*, guest_context* c, std::uint32_t site) {
        g_preview_site = site;
        g_site_v0 = static_cast<std::uint32_t>(c->r[reg::v0]);
        g_site_floats = {guest_fpr_s(c, 0), guest_fpr_s(c, 2)};
        guest_set_fpr_s(c, 0, 1.75f);
        return g_preview_answer;
    });
    player().state = 9;
    set_airborne(true);
    work().velocity_y = 4.0f;
    g_preview_answer = 0;
    call(velm_player_apply_gravity);
    EXPECT_EQ(work().velocity_y, -55.0f);
    ASSERT_EQ(g_gravity_calls.size(), 1u);
    EXPECT_EQ(g_gravity_calls[0].vy, 4.0f);
    EXPECT_EQ(g_gravity_calls[0].gravity, kGravity);
    EXPECT_EQ(g_gravity_calls[0].terminal, -55.0f);
    EXPECT_EQ(g_gravity_calls[0].owner, section03_test::kPlayerWorkBlock + 0x14);
    EXPECT_EQ(g_preview_site, site::kGravitySite);
    EXPECT_EQ(g_site_v0, section03_test::kPlayerWorkBlock);
    EXPECT_EQ(g_site_floats, (std::vector<float>{4.0f, kGravity}));

    g_preview_answer = 1;
    call(velm_player_apply_gravity);
    EXPECT_EQ(work().velocity_y, 1.75f);
    EXPECT_EQ(g_gravity_calls.size(), 1u);
}

TEST_F(PlayerMotionTest, FlightSpeedRisesWhileAIsHeldFallsOtherwiseAndStaysBetweenZeroAndTheTop) {
    struct Case {
        std::uint32_t brake;
        std::uint16_t held;
        float speed, expected;
    };
    const Case cases[] = {
        {0, 0x8000, 10.0f, 10.25f}, {0, 0x4000, 10.0f, 9.75f}, {1, 0x8000, 10.0f, 9.75f},
        {0, 0x8000, 30.9f, 31.0f},  {0, 0, 0.1f, 0.0f},        {0, 0x8000, 40.0f, 31.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.speed << " brake " << c.brake);
        set_buttons(c.held, 0);
        work().speed = c.speed;
        call(velm_player_flight_speed, {c.brake});
        EXPECT_EQ(work().speed, c.expected);
    }
}

TEST_F(PlayerMotionTest, AFlightProjectionOfThePreviewTakesTheFlightStepsOver) {
    velm_native_flight_projection.install([](std::uint8_t*, guest_context*, std::uint32_t site) {
        g_projection_sites.push_back(site);
        return 1;
    });
    set_buttons(0x8000, 0);
    set_stick(40.0f, 40.0f);
    work().speed = 10.0f;
    work().heading = 100.0f;
    call(velm_player_flight_speed, {0});
    call(velm_player_flight_steer);
    EXPECT_EQ(work().speed, 10.0f);
    EXPECT_EQ(work().heading, 100.0f);
    EXPECT_EQ(g_projection_sites, (std::vector<std::uint32_t>{site::kFlightSpeedSite, site::kFlightSteerSite}));
}

TEST_F(PlayerMotionTest, FlightSteeringTurnsPitchesAndRollsTheModelWithinItsLimits) {
    struct Case {
        const char* what;
        float stick_x, stick_z;
        std::uint32_t probe_flags;
        float heading, pitch, model_pitch, roll;
        float expected_heading, expected_pitch, expected_model_pitch, expected_roll;
    };
    const Case cases[] = {
        {"right: yaw down, roll up to 40", 40.0f, 0.0f, 0, 2.0f, 0.0f, 0.0f, 38.0f, 358.0f, 0.0f, 0.0f, 40.0f},
        {"left: roll caught at 320", -40.0f, 0.0f, 0, 358.0f, 0.0f, 0.0f, 322.0f, 2.0f, 0.0f, 0.0f, 320.0f},
        {"left from 324 reaches 320", -40.0f, 0.0f, 0, 10.0f, 0.0f, 0.0f, 324.0f, 14.0f, 0.0f, 0.0f, 320.0f},
        {"centred: the roll returns by 3", 0.0f, 0.0f, 0, 10.0f, 0.0f, 0.0f, 2.0f, 10.0f, 0.0f, 0.0f, 0.0f},
        {"and from the left side", 5.0f, 0.0f, 0, 10.0f, 0.0f, 0.0f, 350.0f, 10.0f, 0.0f, 0.0f, 353.0f},
        {"to level", 0.0f, 0.0f, 0, 10.0f, 0.0f, 0.0f, 358.0f, 10.0f, 0.0f, 0.0f, 0.0f},
        {"stick back dives toward 80", 0.0f, 30.0f, 0, 10.0f, 70.0f, 0.0f, 0.0f, 10.0f, 74.0f, 74.0f, 0.0f},
        {"within 4 of the dive", 0.0f, 30.0f, 0, 10.0f, 77.0f, 0.0f, 0.0f, 10.0f, 77.0f, 77.0f, 0.0f},
        {"stick forward climbs toward 280", 0.0f, -30.0f, 0, 10.0f, 0.0f, 0.0f, 0.0f, 10.0f, 356.0f, 356.0f, 0.0f},
        {"on the ground the model levels", 0.0f, -30.0f, 2, 10.0f, 0.0f, 20.0f, 0.0f, 10.0f, 356.0f, 19.0f, 0.0f},
        {"from above 180 upward", 0.0f, 0.0f, 1, 10.0f, 0.0f, 300.0f, 0.0f, 10.0f, 0.0f, 301.0f, 0.0f},
        {"within a degree: level", 0.0f, 0.0f, 3, 10.0f, 0.0f, 359.5f, 0.0f, 10.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_stick(c.stick_x, c.stick_z);
        mem.set_u32(player_globals::kProbeFlags, c.probe_flags);
        work().heading = c.heading;
        work().pitch = c.pitch;
        player().rotation_x = c.model_pitch;
        player().rotation_z = c.roll;
        call(velm_player_flight_steer);
        EXPECT_EQ(work().heading, c.expected_heading);
        EXPECT_EQ(player().rotation_y, c.expected_heading);
        EXPECT_EQ(work().pitch, c.expected_pitch);
        EXPECT_EQ(player().rotation_x, c.expected_model_pitch);
        EXPECT_EQ(player().rotation_z, c.expected_roll);
    }
}

TEST_F(PlayerMotionTest, FloatModeRisesWithARunsAtTheFloatSpeedAndClosesAThirdOfTheTurnPerTick) {
    set_buttons(0x8000, 0);
    params().stick_level = 3;
    stick_angle(100.0f);
    work().speed = 0.0f;
    work().heading = 10.0f;
    const std::uint32_t headings[] = {0x42200000, 0x42700000, 0x4292AAAB};
    const float speeds[] = {6.0f, 12.0f, 12.0f};
    for (int tick = 0; tick < 3; ++tick) {
        SCOPED_TRACE(tick);
        call(velm_player_float_steer);
        EXPECT_EQ(work().pitch, 270.0f);
        EXPECT_EQ(work().vertical_speed, 10.0f);
        EXPECT_EQ(work().speed, speeds[tick]);
        EXPECT_EQ(float_bits(work().heading), headings[tick]);
        EXPECT_EQ(player().rotation_y, work().heading);
    }

    set_buttons(0x4000, 0);
    params().stick_level = 0;
    work().speed = 3.0f;
    call(velm_player_float_steer);
    EXPECT_EQ(work().pitch, 90.0f) << "without A the player sinks";
    EXPECT_EQ(work().speed, 0.0f) << "never below 0";
    EXPECT_EQ(float_bits(work().heading), 0x4292AAABu) << "the stick at rest does not turn";
}

}  // namespace player_motion_test
