// The object library's motion routines on tables of cases: velocity setters, fall and land, the
// probes around and ahead of an object, the territory and the move guard. Float results bit for
// bit against object_library_steps.py; the room answers each query from a script.
#include "game/section03/object_motion.h"
#include "object_library_fixture.h"
#include "runtime/native_hooks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace game::section03;
using section03_test::inside_below;
using section03_test::ObjectLibraryTest;
using section03_test::open_at;
using section03_test::QueryAnswer;
using section03_test::QueryPoint;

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
    struct Case {
        const char* what;
        float vy, gravity;
        QueryAnswer answer;
        std::int32_t result;
        std::uint32_t vy_after;
        float probe_y;  // y + vy + the offset the direction chooses
    };
    constexpr float kY = 120.7f;
    const Case cases[] = {
        {"falling, clear", -10.0f, 2.0f, open_at(-500.0f), kFallFree, bits(-12.0f), kY - 12.0f + 2.5f},
        {"terminal speed", -47.0f, 3.0f, open_at(-500.0f), kFallFree, bits(-48.0f), kY - 48.0f + 2.5f},
        {"landing below", -10.0f, 2.0f, inside_below(101.3f), kFallLanded, 0xC1AF3330, kY - 12.0f + 2.5f},
        {"sunk into a slope", -10.0f, 2.0f, inside_below(130.1f), kFallLanded, 0x40DCCCE0, kY - 12.0f + 2.5f},
        {"rising into a ceiling", 5.0f, 1.0f, inside_below(200.0f), kFallStoppedRising, bits(0.0f), kY + 4.0f + 40.0f},
        {"still probes with the rise offset", 1.0f, 1.0f, open_at(0.0f), kFallFree, bits(0.0f), kY + 40.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(10.5f, kY, -30.25f);
        move(1.5f, c.vy, -2.25f);
        work.gravity = c.gravity;
        answers = {c.answer};
        queried.clear();
        EXPECT_EQ(fall(0.5f, -0.75f, 2.5f, 40.0f), c.result);
        EXPECT_EQ(bits(work.velocity_y), c.vy_after);
        EXPECT_EQ(queried, (std::vector<QueryPoint>{point(10.5f + 1.5f + 0.5f, c.probe_y, -30.25f - 2.25f - 0.75f)}));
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
    EXPECT_EQ(fall(0.0f, 0.0f, 0.0f, 0.0f), kFallFree);
    // -2 - 1 - 100, then the terminal speed; the probe adds the recorded half of it.
    EXPECT_EQ(bits(work.velocity_y), bits(-48.0f));
    EXPECT_EQ(queried, (std::vector<QueryPoint>{point(0.0f, 26.0f, 0.0f)}));
    EXPECT_EQ(g_latches, (std::vector<std::uint32_t>{0, bits(-2.0f), 1, bits(-48.0f)}));
}

TEST_F(ObjectMotionTest, PointProbesHandBackBothHeightsAndTheEnclosedBit) {
    constexpr std::uint32_t kFirst = 0x80520000;
    constexpr std::uint32_t kSecond = 0x80520004;
    place(1.0f, 2.0f, 3.0f);
    move(10.0f, 20.0f, 30.0f);
    struct Case {
        std::uint32_t function;
        QueryAnswer answer;
        std::uint32_t enclosed;
        QueryPoint at;
    };
    const Case cases[] = {
        {fn::velm_object_probe_collision, {true, {-7.5f}, {33.25f}}, 1, point(1.5f, 2.25f, 2.0f)},
        {fn::velm_object_probe_next_position, {false, {-8.5f}, {34.25f}}, 0, point(11.5f, 22.25f, 32.0f)},
    };
    for (const Case& c : cases) {
        answers = {c.answer};
        queried.clear();
        const std::uint32_t result = call()
                                         .arg(object.address())
                                         .arg(kFirst)
                                         .arg(kSecond)
                                         .arg_float_bits(0.5f)
                                         .arg_float_bits(0.25f)
                                         .arg_float_bits(-1.0f)
                                         .call_at(c.function)
                                         .v0();
        EXPECT_EQ(result, c.enclosed);
        EXPECT_EQ(bits(mem.f32(kFirst)), bits(c.answer.below.height));
        EXPECT_EQ(bits(mem.f32(kSecond)), bits(c.answer.above.height));
        EXPECT_EQ(queried, std::vector<QueryPoint>{c.at});
    }
}

TEST_F(ObjectMotionTest, ProbeAroundAsksAtTheCentreAndAtThreeHeadingsAhead) {
    struct Case {
        float x, y, z, vx, vy, vz, radius;
        std::vector<QueryPoint> points;  // the three probes
    };
    const Case cases[] = {
        {10.5f,
         5.25f,
         20.75f,
         3.0f,
         -1.5f,
         4.0f,
         20.0f,
         {point_bits(0x4205F241, 0x40700000, 0x41C02077), point_bits(0x41D5F97C, 0x40700000, 0x421EEFAC),
          point_bits(0x41C9B6F5, 0x40700000, 0x4223D75D)}},
        // No velocity: the heading of (0, 0) is 270 and the probes lie at the radius only.
        {-40.25f,
         7.0f,
         60.5f,
         0.0f,
         0.0f,
         0.0f,
         12.5f,
         {point_bits(0xC225E69F, 0x40E00000, 0x4291E132), point_bits(0xC24A92D0, 0x40E00000, 0x4286E3A6),
          point_bits(0xC250D8D7, 0x40E00000, 0x42637C5C)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // The offsets are folded into the position: P is position + offsets.
        place(c.x - 1.0f, c.y - 2.0f, c.z + 4.0f);
        move(c.vx, c.vy, c.vz);
        answers.clear();
        queried.clear();
        EXPECT_EQ(probe_around(c.radius, 1.0f, 2.0f, -4.0f, 0), 0u);
        std::vector<QueryPoint> expected{point(c.x, c.y, c.z)};
        expected.insert(expected.end(), c.points.begin(), c.points.end());
        expected.push_back(point(c.x + c.vx, c.y + c.vy, c.z + c.vz));
        EXPECT_EQ(queried, expected);
    }
}

TEST_F(ObjectMotionTest, ProbeAroundFlagsWallsEdgesAndDropsByHeight) {
    // Speed 5 and radius 20: a height difference must exceed 25.
    struct Case {
        const char* what;
        std::vector<QueryAnswer> answers;  // centre, +45, ahead, -45, centre ahead
        std::uint32_t flags;
    };
    const float h0 = 10.0f;
    const Case cases[] = {
        {"level all round", {open_at(h0), open_at(h0), open_at(h0), open_at(h0), open_at(h0 - 5.0f)}, 0},
        {"the ground ahead drops by more than the speed",
         {open_at(h0), open_at(h0), open_at(h0), open_at(h0), open_at(h0 - 5.5f)},
         probe_flags::kDropAhead},
        {"an enclosed centre ahead is no drop",
         {open_at(h0), open_at(h0), open_at(h0), open_at(h0), {true, {-100.0f}, {0.0f}}},
         0},
        {"walls need more than the reach; the difference is strict",
         {open_at(h0), inside_below(h0 + 25.5f), inside_below(h0 + 25.0f), open_at(h0 - 25.5f)},
         0x01 | 0x20},
        {"an edge counts up or down, and walls are only upward",
         {open_at(h0), open_at(h0 + 26.0f), inside_below(h0 - 40.0f), open_at(h0 + 25.0f), open_at(h0)},
         0x08},
        {"the centre's ground is the top of its solid",
         {inside_below(h0), inside_below(h0 + 20.0f), open_at(h0), open_at(h0), open_at(h0)},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(10.5f, 5.25f, 20.75f);
        move(3.0f, -1.5f, 4.0f);
        answers = c.answers;
        queried.clear();
        EXPECT_EQ(probe_around(20.0f, 0.0f, 0.0f, 0.0f, 0), c.flags);
        EXPECT_EQ(queried.size(), (c.flags & probe_flags::kWalls) != 0 ? 4u : 5u);
    }
}

TEST_F(ObjectMotionTest, ProbeAroundByPlanesComparesWithTheCentresPlane) {
    const QueryAnswer centre{false, {0.0f, 0.0f, 1.0f, 0.0f, 0.0f}, {}};
    const QueryAnswer slope_open{false, {0.0f, 0.5f, 1.0f, 0.0f, 0.0f}, {}};
    const QueryAnswer slope_inside{true, {}, {0.0f, 0.0f, 1.0f, 0.25f, 3.0f}};
    const QueryAnswer same_plane_higher{false, {90.0f, 0.0f, 2.0f, 0.0f, 0.0f}, {}};
    place(0.0f, 0.0f, 0.0f);
    move(0.0f, 0.0f, 6.0f);
    answers = {centre, slope_inside, slope_open, same_plane_higher};
    EXPECT_EQ(probe_around(10.0f, 0.0f, 0.0f, 0.0f, 1), 0x01u | 0x10u);
    EXPECT_EQ(queried.size(), 4u);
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
    const QueryAnswer level = open_at(10.0f);
    const QueryAnswer edge = open_at(50.0f);       // an edge at +45
    const QueryAnswer wall = inside_below(60.0f);  // a wall at +45
    const QueryAnswer slope{false, {10.0f, 0.125f, 1.0f, 0.0f, 0.0f}, {}};
    struct Case {
        const char* what;
        std::int32_t mode;
        std::vector<QueryAnswer> answers;
        std::uint32_t stopped;
        std::uint16_t flags;
        std::size_t queries;
    };
    const Case cases[] = {
        {"all: an edge stops", kGuardAll, {level, edge, level, level, level}, 1, 0x08, 5},
        {"all: level ground ahead goes", kGuardAll, {level, level, level, level, level, level}, 0, 0, 6},
        {"all: a slope ahead stops", kGuardAll, {level, level, level, level, level, slope}, 1, 0, 6},
        {"probes only: a slope ahead is not looked at",
         kGuardProbesOnly,
         {level, level, level, level, level, slope},
         0,
         0,
         5},
        {"probes only: an edge stops", kGuardProbesOnly, {level, edge, level, level, level}, 1, 0x08, 5},
        {"walls and ground: an edge goes on to the ground",
         kGuardWallsAndGround,
         {level, edge, level, level, level, level},
         0,
         0x08,
         6},
        {"walls and ground: a slope stops",
         kGuardWallsAndGround,
         {level, edge, level, level, level, slope},
         1,
         0x08,
         6},
        {"walls only: over an edge and a slope",
         kGuardWallsOnly,
         {level, edge, level, level, level, slope},
         0,
         0x08,
         5},
        {"walls only: a wall stops", kGuardWallsOnly, {level, wall, level, level}, 1, 0x01, 4},
        {"planes: another plane stops", kGuardPlanes, {level, level, slope, level, level}, 1, 0x10, 5},
        {"territory only", kGuardTerritoryOnly, {wall, wall, wall, wall}, 0, 0, 0},
        {"mode 9 probes nothing", 9, {wall}, 0, 0, 0},
        {"a negative mode is a large one", -1, {wall}, 0, 0, 0},
    };
    work.home_x = 0;
    kind.territory_distance_sq = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(0.0f, 10.0f, 0.0f);
        move(3.0f, 0.0f, 4.0f);
        answers = c.answers;
        queried.clear();
        mem.set_u16(kMoveGuardFlags, 0xBEEF);
        EXPECT_EQ(guard(c.mode, 20.0f), c.stopped);
        EXPECT_EQ(mem.u16(kMoveGuardFlags), c.flags);
        EXPECT_EQ(queried.size(), c.queries);
        const float kept = c.stopped != 0 ? 0.0f : 3.0f;
        EXPECT_EQ(bits(work.velocity_x), bits(kept));
        EXPECT_EQ(bits(work.velocity_z), bits(c.stopped != 0 ? 0.0f : 4.0f));
    }
}

TEST_F(ObjectMotionTest, LeavingTheTerritoryMarksTheFlagsAndStopsInEveryMode) {
    kind.territory_distance_sq = 100;  // 10 squared
    for (const std::int32_t mode : {kGuardProbesOnly, kGuardTerritoryOnly}) {
        SCOPED_TRACE(mode);
        place(0.0f, 0.0f, 0.0f);
        move(6.0f, 0.0f, 8.0f);
        answers = {open_at(0.0f), open_at(50.0f)};
        queried.clear();
        EXPECT_EQ(guard(mode, 5.0f), 1u);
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
    place(5.0f, 6.0f, 7.0f);
    answers = {{true, {0.0f, 0.0f, 1.0f, 0.0f, 0.0f}, {3.0f, 0.25f, 0.875f, -0.375f, 9.0f}}};
    mem.fill(kOut, 0xEE, 16);
    call().arg(object.address()).arg(kOut).arg(kOut + 4).arg(kOut + 8).arg(kOut + 12).call(velm_object_ground_tilt);
    EXPECT_EQ(queried, (std::vector<QueryPoint>{point(5.0f, 6.0f, 7.0f)}));
    EXPECT_EQ(mem.u32(kOut), 0x43A86695u);
    EXPECT_EQ(mem.u32(kOut + 4), bits(0.0f));
    EXPECT_EQ(mem.u32(kOut + 8), 0x43AC06FDu);
    EXPECT_EQ(mem.u32(kOut + 12), 0x41B996B0u);
}

}  // namespace
