// The object library's motion routines on tables of cases: velocity setters, fall and land, the
// probes around and ahead of an object, the territory and the move guard. Float results bit for
// bit against object_library_steps.py; the queries read a room built of faces around the spots
// where they land, so a query asked elsewhere meets nothing there.
#include "game/section03/object_motion.h"
#include "object_library_fixture.h"
#include "runtime/native_hooks/object_library.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace object_motion_test {

using namespace game::section03;
using section03_test::face_at;
using section03_test::ObjectLibraryTest;
using section03_test::RoomSurface;
using section03_test::Spot;
using section03_test::underside_at;

// The probes of one object: its position plus offsets (210, 120, -340), its velocity (40, -1.5, 30)
// and the radius 100 put them at these spots: the centre, the three probes at +45, 0 and -45
// degrees from the velocity's heading (object_library_steps.py) and the centre ahead. The points
// lie at height 120 and 118.5; the reach is 50 + 100 and the speed 50.
namespace around {
constexpr Spot kCentre{210.0f, -340.0f};
constexpr Spot kProbes[3] = {{343.73f, -344.85f}, {336.40f, -259.65f}, {265.90f, -211.27f}};
constexpr Spot kCentreAhead{250.0f, -310.0f};
constexpr float kRadius = 100.0f;
}  // namespace around

// Level faces at the centre, the three probes and the centre ahead, in that order.
std::vector<RoomSurface> around_room(float centre, float p45, float ahead, float m45, float centre_ahead) {
    using namespace around;
    return {face_at(kCentre, centre), face_at(kProbes[0], p45), face_at(kProbes[1], ahead), face_at(kProbes[2], m45),
            face_at(kCentreAhead, centre_ahead)};
}

class ObjectMotionTest : public ObjectLibraryTest {
protected:
    std::int32_t fall(float dx, float dz, float fall_dy, float rise_dy) {
        return call()
            .arg(object.address())
            .arg_float_bits(dx)
            .arg_float_bits(dz)
            .arg_float_bits(fall_dy)
            .arg_float_bits(rise_dy)
            .call(velm_object_fall_and_land)
            .s_v0();
    }
    std::uint32_t probe_around(float radius, float dx, float dy, float dz, std::uint32_t plane_mode) {
        return call()
            .arg(object.address())
            .arg_float_bits(radius)
            .arg_float_bits(dx)
            .arg_float_bits(dy)
            .arg_float_bits(dz)
            .arg(plane_mode)
            .call(velm_object_probe_around)
            .v0();
    }
    std::uint32_t guard(std::int32_t mode, float radius) {
        return call()
            .arg(object.address())
            .arg(mode)
            .arg_float_bits(radius)
            .arg_float_bits(0.0f)
            .arg_float_bits(0.0f)
            .arg_float_bits(0.0f)
            .call(velm_s3_demo_801E7B78)
            .v0();
    }
};

TEST_F(ObjectMotionTest, VelocitySettersFormEachProductInTheGameOrder) {
    struct Case {
        float speed, heading, vertical_speed, pitch;
        std::uint32_t heading_vx, heading_vz, pitch_vy, both_vx, both_vy, both_vz;
    };
    const Case cases[] = {
        {7.25f, 30.5f, 5.5f, 350.0f, 0x406B7F70, 0x40C7E5E1, 0x40278896, 0x4073ADB3, 0xBFAA84F5, 0x40C0C643},
        {12.5f, 200.75f, 3.0f, 12.25f, 0xC08DB766, 0xC13B06EF, 0xBF1A7F38, 0xC0D1C616, 0xC0338F88, 0xC124445E},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading);
        work.speed = c.speed;
        work.heading = c.heading;
        work.vertical_speed = c.vertical_speed;
        work.pitch = c.pitch;
        move(-1.0f, -2.0f, -3.0f);
        call(velm_object_set_velocity_from_heading, {object.address()});
        EXPECT_EQ(bits(work.velocity_x), c.heading_vx);
        EXPECT_EQ(bits(work.velocity_y), bits(-2.0f)) << "the heading setter leaves vy";
        EXPECT_EQ(bits(work.velocity_z), c.heading_vz);
        call(velm_object_set_vertical_velocity_from_pitch, {object.address()});
        EXPECT_EQ(bits(work.velocity_x), c.heading_vx);
        EXPECT_EQ(bits(work.velocity_y), c.pitch_vy);
        call(velm_object_set_velocity_from_heading_pitch, {object.address()});
        EXPECT_EQ(bits(work.velocity_x), c.both_vx);
        EXPECT_EQ(bits(work.velocity_y), c.both_vy);
        EXPECT_EQ(bits(work.velocity_z), c.both_vz);
    }
}

std::vector<std::uint32_t> g_sites;

TEST_F(ObjectMotionTest, TheEnemyLayerSeesEachFactorAndItsAnswerIsUsed) {
    g_sites.clear();
    velm_native_enemy_record_velocity.install([](std::uint8_t*, guest_context* c, std::uint32_t site) {
        g_sites.push_back(site);
        if (site == velocity_site::kHeadingCosine || site == velocity_site::kPitchSine) {
            guest_set_fpr_s(c, 0, 0.5f);
        }
    });
    work.speed = 6.0f;
    work.heading = 0.0f;
    call(velm_object_set_velocity_from_heading, {object.address()});
    EXPECT_EQ(bits(work.velocity_x), bits(0.0f));
    EXPECT_EQ(bits(work.velocity_z), bits(3.0f)) << "speed times the hook's cosine";
    work.pitch = 0.0f;
    call(velm_object_set_velocity_from_heading_pitch, {object.address()});
    EXPECT_EQ(bits(work.velocity_y), bits(-3.0f)) << "-speed times the hook's sine";
    using namespace velocity_site;
    EXPECT_EQ(g_sites, (std::vector<std::uint32_t>{kHeadingSine, kHeadingCosine, kPitchCosine, kHeadingPitchSine,
                                                   kPitchCosineAgain, kHeadingPitchCosine, kPitchSine}));
    call(velm_object_set_vertical_velocity_from_pitch, {object.address()});
    EXPECT_EQ(g_sites.back(), kPitchVertical);
}

TEST_F(ObjectMotionTest, SetVerticalMotionStoresSpeedAndGravity) {
    call().arg(object.address()).arg_float_bits(4.5f).arg_float_bits(0.75f).call(velm_object_set_vertical_motion);
    EXPECT_EQ(bits(work.velocity_y), bits(4.5f));
    EXPECT_EQ(bits(work.gravity), bits(0.75f));
}

TEST_F(ObjectMotionTest, FallAndLandProbesTheNextPointAndSettlesOnTheSurface) {
    // The next point plus the offsets lands at (170, -285); a solid there spans 140 to 200.
    constexpr Spot kNext{170.0f, -285.0f};
    struct Case {
        const char* what;
        float vy, gravity;
        std::vector<RoomSurface> faces;
        std::int32_t result;
        std::uint32_t vy_after;
    };
    constexpr float kY = 120.7f;
    const std::vector<RoomSurface> solid_above{underside_at(kNext, 140.0f), face_at(kNext, 200.0f)};
    const Case cases[] = {
        {"falling, clear", -10.0f, 2.0f, {face_at(kNext, -500.0f)}, kFallFree, bits(-12.0f)},
        {"terminal speed", -47.0f, 3.0f, {face_at(kNext, -500.0f)}, kFallFree, bits(-48.0f)},
        // The point 120.7 - 12 + 2.5 lies inside the ground: the speed puts it on the top.
        {"landing", -10.0f, 2.0f, {face_at(kNext, 115.3f)}, kFallLanded, 0xC0FCCCC0},
        {"sunk into a slope", -10.0f, 2.0f, {face_at(kNext, 130.1f)}, kFallLanded, 0x40DCCCE0},
        // The rise offset takes the point 120.7 + 4 + 40 into the solid above.
        {"rising into a ceiling", 5.0f, 1.0f, solid_above, kFallStoppedRising, bits(0.0f)},
        {"still probes with the rise offset", 1.0f, 1.0f, solid_above, kFallStoppedRising, bits(0.0f)},
        {"rising below the ceiling", 5.0f, 1.0f, {underside_at(kNext, 170.0f)}, kFallFree, bits(4.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build_room(c.faces);
        place(100.0f, kY, -200.0f);
        move(30.0f, c.vy, -25.0f);
        work.gravity = c.gravity;
        EXPECT_EQ(fall(40.0f, -60.0f, 2.5f, 40.0f), c.result);
        EXPECT_EQ(bits(work.velocity_y), c.vy_after);
        EXPECT_EQ(bits(object.y), bits(kY)) << "the position is not moved";
    }
}

std::vector<std::uint32_t> g_latches;

TEST_F(ObjectMotionTest, InsideTheCutsceneEquationsTheirGravityStepAndRecordedSpeedAreUsed) {
    g_latches.clear();
    velm_native_in_cutscene_equations.install([] { return true; });
    velm_native_cutscene_gravity_step.install(
        [](float v, float g, std::uint32_t owner) { return owner == kWork + 0x14 ? v - g - 100.0f : 0.0f; });
    velm_native_cutscene_recorded_value.install(
        [](float v, std::uint32_t owner) { return owner == kWork ? v * 0.5f : 0.0f; });
    velm_native_enemy_latch_vertical_speed.install([](std::uint8_t* rdram, guest_context*, std::uint32_t exit) {
        g_latches.push_back(exit);
        g_latches.push_back(bits(GuestMemory{rdram}.f32(kWork + 0x14)));
    });
    place(0.0f, 50.0f, 0.0f);
    move(0.0f, -2.0f, 0.0f);
    work.gravity = 1.0f;
    // -2 - 1 - 100, then the terminal speed; the probe adds the recorded half of it, so the point
    // 26 stays above the ground that 50 - 48 would lie in.
    build_room({face_at({0.0f, 0.0f}, 20.0f)});
    EXPECT_EQ(fall(0.0f, 0.0f, 0.0f, 0.0f), kFallFree);
    EXPECT_EQ(bits(work.velocity_y), bits(-48.0f));
    EXPECT_EQ(g_latches, (std::vector<std::uint32_t>{0, bits(-2.0f), 1, bits(-48.0f)}));
}

TEST_F(ObjectMotionTest, PointProbesHandBackBothHeightsAndTheEnclosedBit) {
    constexpr std::uint32_t kFirst = 0x80520000;
    constexpr std::uint32_t kSecond = 0x80520004;
    // The offsets (20, 5, -40) take the position to (120, 25, 60), the next position to
    // (320, 25, -90): open under a ceiling there, inside a solid here.
    constexpr Spot kHere{120.0f, 60.0f};
    constexpr Spot kNext{320.0f, -90.0f};
    build_room({face_at(kHere, 10.0f), underside_at(kHere, 33.25f), face_at(kNext, -7.5f), face_at(kNext, 40.0f)});
    place(100.0f, 20.0f, 100.0f);
    move(200.0f, 0.0f, -150.0f);
    struct Case {
        std::uint32_t function;
        std::uint32_t enclosed;
        float first, second;
    };
    const Case cases[] = {
        {fn::velm_object_probe_collision, 0, 10.0f, 33.25f},
        {fn::velm_object_probe_next_position, 1, -7.5f, 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function);
        const std::uint32_t result = call()
                                         .arg(object.address())
                                         .arg(kFirst)
                                         .arg(kSecond)
                                         .arg_float_bits(20.0f)
                                         .arg_float_bits(5.0f)
                                         .arg_float_bits(-40.0f)
                                         .call_at(c.function)
                                         .v0();
        EXPECT_EQ(result, c.enclosed);
        EXPECT_EQ(bits(mem.f32(kFirst)), bits(c.first));
        EXPECT_EQ(bits(mem.f32(kSecond)), bits(c.second));
    }
}

TEST_F(ObjectMotionTest, ProbeAroundAsksAtThreeHeadingsAheadOfTheVelocity) {
    // 122 steps of the last bit below 40: the arctangent's heading of (kNear40, 40) is 44.99999.
    const float kNear40 = std::bit_cast<float>(std::bit_cast<std::uint32_t>(40.0f) - 122u);
    struct Scene {
        float x, y, z, vx, vy, vz, radius;
        Spot centre;
        Spot probes[3];
        float ground, wall;  // the wall rises more than speed + radius above the ground
    };
    const Scene scenes[] = {
        {200.0f,
         100.0f,
         -300.0f,
         40.0f,
         -1.5f,
         30.0f,
         around::kRadius,
         around::kCentre,
         {around::kProbes[0], around::kProbes[1], around::kProbes[2]},
         100.0f,
         260.0f},
        // No velocity: the heading of (0, 0) is 270 and the probes lie at the radius only.
        {-410.0f,
         30.0f,
         440.0f,
         0.0f,
         0.0f,
         0.0f,
         60.0f,
         {-400.0f, 400.0f},
         {{-405.88f, 459.71f}, {-449.89f, 433.33f}, {-457.42f, 382.58f}},
         0.0f,
         70.0f},
        // Headings of 44.99999 and 315.0: the turn that reaches 360 exactly wraps to 0, so that
        // probe asks straight along +z (at 360 it would ask 45 of the routine's degrees further on).
        {200.0f,
         100.0f,
         -300.0f,
         kNear40,
         -1.5f,
         40.0f,
         400.0f,
         around::kCentre,
         {{642.31f, -378.04f}, {559.20f, -46.24f}, {250.00f, 100.00f}},
         100.0f,
         600.0f},
        {200.0f,
         100.0f,
         -300.0f,
         -kNear40,
         -1.5f,
         40.0f,
         400.0f,
         around::kCentre,
         {{170.00f, 100.00f}, {130.79f, 98.07f}, {-162.59f, -77.77f}},
         100.0f,
         600.0f},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.vx);
        for (std::uint32_t wall = 0; wall < 3; ++wall) {
            SCOPED_TRACE(wall);
            std::vector<RoomSurface> faces{face_at(scene.centre, scene.ground)};
            for (std::uint32_t i = 0; i < 3; ++i) {
                faces.push_back(face_at(scene.probes[i], i == wall ? scene.wall : scene.ground));
            }
            build_room(faces);
            // The offsets (10, 20, -40) are part of the centre.
            place(scene.x, scene.y, scene.z);
            move(scene.vx, scene.vy, scene.vz);
            EXPECT_EQ(probe_around(scene.radius, 10.0f, 20.0f, -40.0f, 0), 1u << wall);
        }
    }
}

TEST_F(ObjectMotionTest, ProbeAroundFlagsWallsEdgesAndDropsByHeight) {
    // Reach 150, speed 50; the probes' points lie at 118.5, so a face above that is a solid's top.
    struct Case {
        const char* what;
        std::vector<RoomSurface> faces;
        std::uint32_t flags;
    };
    const std::vector<RoomSurface> centre_ahead_inside{face_at(around::kCentreAhead, 130.0f),
                                                       face_at(around::kCentreAhead, -100.0f)};
    std::vector<RoomSurface> no_drop_inside = around_room(100.0f, 100.0f, 100.0f, 100.0f, -100.0f);
    no_drop_inside.push_back(face_at(around::kCentreAhead, 130.0f));
    // The centre inside a solid whose top is 300, over a floor at 100.
    std::vector<RoomSurface> centre_inside = around_room(300.0f, 140.0f, 118.0f, 449.0f, 301.0f);
    centre_inside.push_back(face_at(around::kCentre, 100.0f));
    const Case cases[] = {
        {"level all round, the ground ahead as far down as the speed",
         around_room(100.0f, 100.0f, 100.0f, 100.0f, 50.0f), 0},
        {"the ground ahead drops by more than the speed", around_room(100.0f, 100.0f, 100.0f, 100.0f, 49.5f),
         probe_flags::kDropAhead},
        {"an enclosed centre ahead is no drop", no_drop_inside, 0},
        {"walls and edges need more than the reach", around_room(100.0f, 250.5f, 250.0f, -50.5f, 100.0f), 0x01 | 0x20},
        {"an edge counts upward too", around_room(-40.0f, 111.0f, -40.0f, 110.0f, -40.0f), 0x08},
        {"the centre's ground is the top of its solid, and walls count only upward", centre_inside, 0x10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build_room(c.faces);
        place(210.0f, 120.0f, -340.0f);
        move(40.0f, -1.5f, 30.0f);
        EXPECT_EQ(probe_around(around::kRadius, 0.0f, 0.0f, 0.0f, 0), c.flags);
    }
}

TEST_F(ObjectMotionTest, ProbeAroundByPlanesComparesWithTheCentresPlane) {
    using namespace around;
    // +45 inside a tilted solid, ahead over a slope, -45 on the centre's plane written doubled.
    build_room({face_at(kCentre, 100.0f), face_at(kProbes[0], 260.0f, 0.25f), face_at(kProbes[1], 80.0f, 0.5f),
                face_at(kProbes[2], 100.0f, 0.0f, 2.0f), face_at(kCentreAhead, 100.0f)});
    place(210.0f, 120.0f, -340.0f);
    move(40.0f, -1.5f, 30.0f);
    EXPECT_EQ(probe_around(kRadius, 0.0f, 0.0f, 0.0f, 1), 0x01u | 0x10u);
}

TEST_F(ObjectMotionTest, TerritoryIsTheKindsSquaredDistanceFromHome) {
    struct Case {
        std::uint32_t word;
        float x;
        std::uint32_t outside;
    };
    const Case cases[] = {
        {0, 100.0f + 1500.0f, 1},                                 // 0 is 1500 squared; the limit itself is outside
        {0, 100.0f + 1499.0f, 0},   {10000, 100.0f - 100.0f, 1},  // 100 squared, behind home
        {10000, 100.0f - 99.5f, 0}, {0x80000000, 100.0f + 1500.0f, 0},  // 2^31 read unsigned, not as a negative limit
    };
    work.home_x = 100;
    work.home_y = -20;
    work.home_z = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        kind.territory_distance_sq = c.word;
        // The next position counts: the velocity takes the object to x with y and z at home.
        place(c.x - 2.5f, -20.0f - 1.5f, 300.0f + 0.75f);
        move(2.5f, 1.5f, -0.75f);
        EXPECT_EQ(call(velm_object_outside_territory, {object.address()}).v0(), c.outside);
    }
}

TEST_F(ObjectMotionTest, TheMoveGuardStopsByModeAndLeavesItsFlags) {
    // Around a level floor at 100: an edge (-51) or a wall (251) at +45, a slope under the next
    // position or ahead.
    const std::vector<RoomSurface> level = around_room(100.0f, 100.0f, 100.0f, 100.0f, 100.0f);
    const std::vector<RoomSurface> edge = around_room(100.0f, -51.0f, 100.0f, 100.0f, 100.0f);
    const std::vector<RoomSurface> wall = around_room(100.0f, 251.0f, 100.0f, 100.0f, 100.0f);
    const std::vector<RoomSurface> walls = around_room(100.0f, 251.0f, 251.0f, 251.0f, 100.0f);
    const RoomSurface slope = face_at(around::kCentreAhead, 100.0f, 0.125f);
    std::vector<RoomSurface> slope_next = around_room(100.0f, 100.0f, 100.0f, 100.0f, -999.0f);
    slope_next.back() = slope;
    std::vector<RoomSurface> edge_slope_next = edge;
    edge_slope_next.back() = slope;
    std::vector<RoomSurface> slope_ahead = level;
    slope_ahead[2] = face_at(around::kProbes[1], 100.0f, 0.125f);
    struct Case {
        const char* what;
        std::int32_t mode;
        std::vector<RoomSurface> faces;
        std::uint32_t stopped;
        std::uint16_t flags;
    };
    const Case cases[] = {
        {"all: an edge stops", kGuardAll, edge, 1, 0x08},
        {"all: level ground ahead goes", kGuardAll, level, 0, 0},
        {"all: a slope ahead stops", kGuardAll, slope_next, 1, 0},
        {"probes only: a slope ahead is not looked at", kGuardProbesOnly, slope_next, 0, 0},
        {"probes only: an edge stops", kGuardProbesOnly, edge, 1, 0x08},
        {"walls and ground: an edge goes on to the ground", kGuardWallsAndGround, edge, 0, 0x08},
        {"walls and ground: a slope stops", kGuardWallsAndGround, edge_slope_next, 1, 0x08},
        {"walls only: over an edge and a slope", kGuardWallsOnly, edge_slope_next, 0, 0x08},
        {"walls only: a wall stops", kGuardWallsOnly, wall, 1, 0x01},
        {"planes: another plane stops", kGuardPlanes, slope_ahead, 1, 0x10},
        {"territory only", kGuardTerritoryOnly, walls, 0, 0},
        {"mode 9 probes nothing", 9, walls, 0, 0},
        {"a negative mode is a large one", -1, walls, 0, 0},
    };
    kind.territory_distance_sq = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        build_room(c.faces);
        place(210.0f, 120.0f, -340.0f);
        move(40.0f, -1.5f, 30.0f);
        mem.set_u16(kMoveGuardFlags, 0xBEEF);
        EXPECT_EQ(guard(c.mode, around::kRadius), c.stopped);
        EXPECT_EQ(mem.u16(kMoveGuardFlags), c.flags);
        EXPECT_EQ(bits(work.velocity_x), bits(c.stopped != 0 ? 0.0f : 40.0f));
        EXPECT_EQ(bits(work.velocity_y), bits(c.stopped != 0 ? 0.0f : -1.5f));
        EXPECT_EQ(bits(work.velocity_z), bits(c.stopped != 0 ? 0.0f : 30.0f));
    }
}

TEST_F(ObjectMotionTest, LeavingTheTerritoryMarksTheFlagsAndStopsInEveryMode) {
    // Home at the object: the next position is 50.0225 squared away, beyond 50 squared.
    kind.territory_distance_sq = 2500;
    work.home_x = 210;
    work.home_y = 120;
    work.home_z = -340;
    for (const std::int32_t mode : {kGuardProbesOnly, kGuardTerritoryOnly}) {
        SCOPED_TRACE(mode);
        build_room(around_room(100.0f, -51.0f, 100.0f, 100.0f, 100.0f));
        place(210.0f, 120.0f, -340.0f);
        move(40.0f, -1.5f, 30.0f);
        EXPECT_EQ(guard(mode, around::kRadius), 1u);
        const std::uint16_t probe = mode == kGuardProbesOnly ? 0x08 : 0;
        EXPECT_EQ(mem.u16(kMoveGuardFlags), probe | probe_flags::kOutsideTerritory);
        EXPECT_EQ(bits(work.velocity_x), bits(0.0f));
        EXPECT_EQ(bits(work.velocity_y), bits(0.0f));
        EXPECT_EQ(bits(work.velocity_z), bits(0.0f));
    }
}

TEST_F(ObjectMotionTest, TurnTableByteIsChosenByTheBlockedDirections) {
    for (std::uint32_t i = 0; i < 8; ++i) {
        mem.set_s8(kMoveGuardTurnTable + i, static_cast<std::int8_t>(-3 - 7 * static_cast<std::int32_t>(i)));
    }
    struct Case {
        std::uint16_t flags;
        std::uint32_t index;
    };
    for (const Case c : {Case{0x00, 0}, Case{0x80, 0}, Case{0x40, 0}, Case{0x01, 1}, Case{0x10, 2}, Case{0x21, 5},
                         Case{0x0C, 5}, Case{0x3F, 7}, Case{0xFF, 7}}) {
        mem.set_u16(kMoveGuardFlags, c.flags);
        EXPECT_EQ(call(velm_move_guard_pattern).s_v0(), -3 - 7 * static_cast<std::int32_t>(c.index)) << c.flags;
    }
}

TEST_F(ObjectMotionTest, GroundTiltIsThatOfTheSurfaceTheQueryChooses) {
    constexpr std::uint32_t kOut = 0x80520000;
    // Inside a tilted solid over a level floor: the tilt is the solid's top.
    place(5.0f, 6.0f, 7.0f);
    build_room({face_at({5.0f, 7.0f}, -20.0f), RoomSurface{-5.0f, -3.0f, 15.0f, 17.0f, 0.25f, 0.875f, -0.375f, 50.0f}});
    mem.fill(kOut, 0xEE, 16);
    call().arg(object.address()).arg(kOut).arg(kOut + 4).arg(kOut + 8).arg(kOut + 12).call(velm_object_ground_tilt);
    EXPECT_EQ(mem.u32(kOut), 0x43A86695u);
    EXPECT_EQ(mem.u32(kOut + 4), bits(0.0f));
    EXPECT_EQ(mem.u32(kOut + 8), 0x43AC06FDu);
    EXPECT_EQ(mem.u32(kOut + 12), 0x41B996B0u);
}

}  // namespace object_motion_test
