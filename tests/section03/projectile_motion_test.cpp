// The projectiles' shared motion and probe routines: the velocity setters, gravity and its floor,
// the move step inside and outside a slice, the probes on a room with a solid block, the range
// test, the points of the player's model and the homing shot's target choice. Float results bit
// for bit against projectile_motion_steps.py.
#include "game/section03/projectile_motion.h"

#include "game/section00/collision.h"
#include "game/section01/game_state.h"
#include "player_room.h"
#include "projectile_fixture.h"
#include "runtime/native_hooks/projectiles.h"
#include "runtime/native_hooks/simulation_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace projectile_motion_test {

using namespace game::section03;
using section03_test::ProjectileTest;

namespace collision = game::section00::collision;

class ProjectileMotionTest : public ProjectileTest {
protected:
    ProjectileMotionTest() {
        shot.state = velm_object_record::kActive;
        shot.work = kShotWork;
    }
    void set_angles(float speed, float vertical_speed, float heading, float pitch) const {
        work.speed = speed;
        work.vertical_speed = vertical_speed;
        work.heading = heading;
        work.pitch = pitch;
    }
    void set_velocity(float vx, float vy, float vz) const {
        work.velocity_x = vx;
        work.velocity_y = vy;
        work.velocity_z = vz;
    }
    std::vector<std::uint32_t> velocity_bits() const {
        return {bits(work.velocity_x), bits(work.velocity_y), bits(work.velocity_z)};
    }
    void place_shot(float x, float y, float z) const {
        shot.x = x;
        shot.y = y;
        shot.z = z;
    }
};

struct VelocityCase {
    const char* name;
    guest_func routine;
    float speed, vertical_speed, heading, pitch;
    // Velocity bits after the call; the components a routine does not set keep the planted ones.
    std::uint32_t vx, vy, vz;
};

TEST_F(ProjectileMotionTest, VelocitySettersFormTheirComponentsWithTheirOwnFactors) {
    constexpr std::uint32_t kKeptX = 0x3F800000;  // 1.0
    constexpr std::uint32_t kKeptY = 0x40000000;  // 2.0
    constexpr std::uint32_t kKeptZ = 0x40400000;  // 3.0
    const VelocityCase cases[] = {
        {"flight", velm_work_set_flight_velocity, 25.0f, 99.0f, 30.5f, 350.0f, 0x4147EE69, kKeptY, 0x41A9B53F},
        {"flight back", velm_work_set_flight_velocity, 27.0f, 99.0f, 200.75f, 12.25f, 0xC11591A6, kKeptY, 0xC1C563EC},
        {"angles", velm_work_set_velocity_from_angles, 25.0f, 99.0f, 30.5f, 350.0f, 0x41521154, kKeptY, 0x41A62F55},
        {"angles back", velm_work_set_velocity_from_angles, 27.0f, 99.0f, 200.75f, 12.25f, 0xC1628E40, kKeptY,
         0xC1B1688E},
        // The flying kinds' vertical step takes the speed, the other one the vertical speed.
        {"flight vertical up", velm_work_set_flight_vertical_velocity, 7.0f, 99.0f, 45.0f, 350.0f, kKeptX, 0x40553979,
         kKeptZ},
        {"flight vertical down", velm_work_set_flight_vertical_velocity, 24.0f, 99.0f, 45.0f, 12.25f, kKeptX,
         0xC09A7F38, kKeptZ},
        {"pitch vertical up", velm_work_set_vertical_velocity_from_pitch, 99.0f, 7.0f, 45.0f, 350.0f, kKeptX,
         0xC078E53C, kKeptZ},
        {"pitch vertical down", velm_work_set_vertical_velocity_from_pitch, 99.0f, 24.0f, 45.0f, 12.25f, kKeptX,
         0xC0B6F31A, kKeptZ},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_angles(c.speed, c.vertical_speed, c.heading, c.pitch);
        set_velocity(from_bits(kKeptX), from_bits(kKeptY), from_bits(kKeptZ));
        call(c.routine, {work.address()});
        EXPECT_EQ(velocity_bits(), (std::vector<std::uint32_t>{c.vx, c.vy, c.vz}));
    }
}

struct GravityCase {
    const char* name;
    float vy, gravity, expected;
};

TEST_F(ProjectileMotionTest, GravityHoldsTheFallingSpeedAtMinusFifty) {
    const GravityCase cases[] = {
        {"rising", 10.5f, 2.25f, 8.25f},
        {"reaching the floor", -46.0f, 4.0f, -50.0f},
        {"past the floor", -49.0f, 4.0f, -50.0f},
        {"above the floor", -45.0f, 4.0f, -49.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        work.velocity_y = c.vy;
        work.gravity = c.gravity;
        call(velm_work_apply_gravity, {work.address()});
        EXPECT_EQ(work.velocity_y, c.expected);
        EXPECT_EQ(work.gravity, c.gravity);
    }
}

struct GravitySeen {
    std::uint32_t a0;
    float f0, f2;
};
std::vector<GravitySeen> gravity_seen;
float gravity_answer;

TEST_F(ProjectileMotionTest, InsideASliceTheGravityHookGivesTheSpeedAndTheFloorStillHolds) {
    gravity_seen.clear();
    velm_native_in_continuous_slice.install([] { return true; });
    velm_native_projectile_gravity.install([](std::uint8_t*, guest_context* c) {
        gravity_seen.push_back({static_cast<std::uint32_t>(c->r[reg::a0]), guest_fpr_s(c, 0), guest_fpr_s(c, 2)});
        return gravity_answer;
    });
    for (const float answer : {-12.5f, -61.0f}) {
        SCOPED_TRACE(answer);
        gravity_seen.clear();
        gravity_answer = answer;
        work.velocity_y = 3.5f;
        work.gravity = 1.25f;
        call(velm_work_apply_gravity, {work.address()});
        ASSERT_EQ(gravity_seen.size(), 1u);
        EXPECT_EQ(gravity_seen[0].a0, work.address());
        EXPECT_EQ(gravity_seen[0].f0, 3.5f);
        EXPECT_EQ(gravity_seen[0].f2, 1.25f);
        EXPECT_EQ(work.velocity_y, answer < -50.0f ? -50.0f : answer);
    }
}

TEST_F(ProjectileMotionTest, TheMoveAddsTheVelocityInSinglePrecision) {
    place_shot(100.1f, -7.7f, 3.3f);
    set_velocity(0.3f, 2.2f, -0.35f);
    call(velm_projectile_move, {shot.address(), work.address()});
    EXPECT_EQ(bits(shot.x), 0x42C8CCCDu);
    EXPECT_EQ(bits(shot.y), 0xC0B00000u);
    EXPECT_EQ(bits(shot.z), 0x403CCCCDu);
}

TEST_F(ProjectileMotionTest, ALobbedShotRisesFallsAndReachesItsFloorOverTheTicks) {
    place_shot(10.7f, 5.3f, -2.9f);
    set_velocity(3.3f, 20.0f, 1.7f);
    work.gravity = 4.0f;
    struct Sample {
        int tick;
        std::uint32_t x, y, z, vy;
    };
    // Tick 6 is the first falling one; by tick 20 the fall is held at -50.
    const Sample samples[] = {
        {1, 0x41600000, 0x41AA6666, 0xBF99999A, 0x41800000},
        {6, 0x41F3FFFE, 0x42253333, 0x40E9999A, 0xC0800000},
        {20, 0x42996666, 0xC3D0599A, 0x41F8CCD0, 0xC2480000},
    };
    int tick = 0;
    for (const Sample& s : samples) {
        while (tick < s.tick) {
            call(velm_work_apply_gravity, {work.address()});
            call(velm_projectile_move, {shot.address(), work.address()});
            ++tick;
        }
        SCOPED_TRACE(tick);
        EXPECT_EQ((std::vector<std::uint32_t>{bits(shot.x), bits(shot.y), bits(shot.z), bits(work.velocity_y)}),
                  (std::vector<std::uint32_t>{s.x, s.y, s.z, s.vy}));
    }
}

std::vector<std::uint32_t> increment_owners;

TEST_F(ProjectileMotionTest, InsideASliceTheMoveTakesTheSliceShareAndNamesTheVerticalOwner) {
    increment_owners.clear();
    velm_native_slice_scale_float.install([](float v) { return v * 0.25f; });
    velm_native_slice_increment.install([](float v, std::uint32_t owner) {
        increment_owners.push_back(owner);
        return v * 0.5f;
    });
    place_shot(10.0f, 20.0f, 30.0f);
    set_velocity(8.0f, -6.0f, 4.0f);
    call(velm_projectile_move, {shot.address(), work.address()});
    EXPECT_EQ(shot.x, 12.0f);
    EXPECT_EQ(shot.y, 17.0f);
    EXPECT_EQ(shot.z, 31.0f);
    EXPECT_EQ(increment_owners, std::vector<std::uint32_t>{work.address() + 0x14});
}

// A room with a level floor at 0 and a solid block over x 100..300, z -100..100 from y 20 to 200:
// a point inside the block stands on its underside, which faces down, and is blocked.
class ProjectileProbeTest : public ProjectileMotionTest {
protected:
    static constexpr float kBlockBottom = 20.0f;
    static constexpr float kBlockTop = 200.0f;

    ProjectileProbeTest() {
        section03_test::build_room(mem, {
                                            section03_test::level_floor(-1000.0f, -1000.0f, 1000.0f, 1000.0f, 0.0f),
                                            {100.0f, -100.0f, 300.0f, 100.0f, 0.0f, -1.0f, 0.0f, -kBlockBottom},
                                            section03_test::level_floor(100.0f, -100.0f, 300.0f, 100.0f, kBlockTop),
                                        });
    }
    void probe(float x, float y, float z) { call().f12(x).f14(y).arg_float_bits(z).call(velm_projectile_probe_point); }
    std::uint32_t blocked_code() { return call(velm_probe_blocked_code).v0(); }
    std::uint32_t status() const { return mem.u32(collision::kStatus); }
};

struct ProbeCase {
    const char* name;
    float x, y, z;
    std::uint32_t blocked_code;
    float selected_height;
};

TEST_F(ProjectileProbeTest, APointProbeReportsBlockedInsideTheBlockAndSelectsItsHeight) {
    const ProbeCase cases[] = {
        {"open floor", -50.0f, 30.0f, 0.0f, 0, 0.0f},
        {"under the block", 150.0f, 10.0f, 0.0f, 0, 0.0f},
        // Inside, the selected height is the one above the point: the block's top.
        {"inside the block", 150.0f, 60.0f, 0.0f, 2, kBlockTop},
        {"on top of the block", 150.0f, 250.0f, 0.0f, 0, kBlockTop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        probe(c.x, c.y, c.z);
        EXPECT_EQ(blocked_code(), c.blocked_code);
        EXPECT_EQ(call().f12(c.x).f14(c.y).arg_float_bits(c.z).call(velm_probe_ground_height).f0(), c.selected_height);
    }
}

struct AheadCase {
    const char* name;
    float x, y, z, heading, distance, first_height, second_height;
    std::uint32_t blocked;
    // The status the last probe left: 1 when the first probe was blocked and the second not taken.
    std::uint32_t last_status;
};

TEST_F(ProjectileProbeTest, TheProbeAheadTriesTheFirstHeightThenTheSecond) {
    // Heading 90 with the routine's factor turns the step by 81 degrees: (59.26, 9.39) per 60 units.
    const AheadCase cases[] = {
        {"clear ahead", 0.0f, 60.0f, 0.0f, 90.0f, 60.0f, 0.0f, 30.0f, 0, 0},
        {"blocked at the first height", 60.0f, 60.0f, 0.0f, 90.0f, 60.0f, 0.0f, -50.0f, 1, 1},
        {"blocked at the second height", 60.0f, 60.0f, 0.0f, 90.0f, 60.0f, -50.0f, 0.0f, 1, 1},
        {"distance 0 above the block", 150.0f, 45.0f, 0.0f, 37.5f, 0.0f, -40.0f, 160.0f, 0, 0},
        {"distance 0, second height inside", 150.0f, 45.0f, 0.0f, 37.5f, 0.0f, -40.0f, 20.0f, 1, 1},
        {"distance 0, first height inside", 150.0f, 45.0f, 0.0f, 37.5f, 0.0f, 20.0f, -40.0f, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place_shot(c.x, c.y, c.z);
        work.heading = c.heading;
        const std::uint32_t blocked = call()
                                          .arg(shot.address())
                                          .arg(work.address())
                                          .arg_float_bits(c.distance)
                                          .arg_float_bits(c.first_height)
                                          .arg_float_bits(c.second_height)
                                          .call(velm_projectile_probe_ahead)
                                          .v0();
        EXPECT_EQ(blocked, c.blocked);
        EXPECT_EQ(status(), c.last_status);
    }
}

struct RangeCase {
    const char* name;
    float x, y, z, limit;
    std::uint32_t beyond;
};

TEST_F(ProjectileMotionTest, TheRangeIsMeasuredFromTheLaunchPointAndEqualCountsAsWithin) {
    work.home_x = 10;
    work.home_y = -3;
    work.home_z = 0;
    const RangeCase cases[] = {
        {"exactly 1500 units", 10.0f, -3.0f, 1500.0f, 2250000.0f, 0},
        {"just past 1500 units", 10.0f, -3.0f, 1500.0002f, 2250000.0f, 1},
        {"within 1000 units", 610.0f, 797.0f, 0.0f, 1000000.0f, 0},
        {"past 1000 units", 610.0f, 798.0f, 0.0f, 1000000.0f, 1},
        // dy^2 + dx^2 rounds the 1 away before dz^2 joins; any other grouping gives 16777218.
        {"summed as the game sums", 11.0f, 4093.0f, 0.75f, 16777216.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        place_shot(c.x, c.y, c.z);
        EXPECT_EQ(call()
                      .arg(shot.address())
                      .arg(work.address())
                      .arg_float_bits(c.limit)
                      .call(velm_projectile_beyond_range)
                      .v0(),
                  c.beyond);
    }
}

struct ModelPointCase {
    const char* name;
    std::uint8_t character;
    std::int32_t point;
    std::uint32_t x, y, z;
};

TEST_F(ProjectileMotionTest, AModelPointIsTheCharactersRowTransformedByThePlayersPlacement) {
    plant_model_points();
    const ModelPointCase cases[] = {
        {"character 3, point 2: row 17", 3, 2, 0x42544AF0, 0xC2EB0CA1, 0xC2CD3AA8},
        {"character 0 keeps the index", 0, 2, 0x42E8F8F8, 0xC230D6D4, 0x4225CA06},
        {"character 5, point 2: row 27", 5, 2, 0x412CC3C8, 0xC32666B8, 0xC346A7E2},
        {"character 6 keeps the index", 6, 4, 0x42D80FF8, 0xC257F0C1, 0x41B1E990},
    };
    constexpr std::uint32_t kOut = 0x80530000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game::section00::velm_game_state{mem}.current_character = c.character;
        call(velm_s3_core_801CB708, {static_cast<std::uint32_t>(c.point), kOut, kOut + 8, kOut + 4});
        EXPECT_EQ((std::vector<std::uint32_t>{mem.u32(kOut), mem.u32(kOut + 8), mem.u32(kOut + 4)}),
                  (std::vector<std::uint32_t>{c.x, c.y, c.z}));
    }
}

struct Candidate {
    std::int32_t slot;
    float dx, dy, dz;
};

struct HomingCase {
    const char* name;
    std::vector<std::int32_t> active;
    std::int32_t expected_slot;  // 0: no target
};

TEST_F(ProjectileMotionTest, TheHomingShotChoosesTheNearestObjectAheadWithinItsHeightWindow) {
    constexpr float kX = 1000.0f, kY = 500.0f, kZ = 2000.0f;
    const Candidate candidates[] = {
        {31, 0.0f, 0.0f, -300.0f},     // behind: direction 180, 150 from the heading
        {32, 50.0f, 251.0f, 50.0f},    // above the window
        {33, 40.0f, -250.5f, 40.0f},   // below the window
        {34, 200.0f, 250.0f, 200.0f},  // on the window's edge, 142500
        {35, 300.0f, 0.0f, 0.0f},      // to the side: 270 from the heading counts as ahead, 90000
        {36, -150.0f, 0.0f, 260.0f},   // ahead, 90100
        {37, 0.0f, 0.0f, 300.0f},      // ahead, 90000 like slot 35 but later
        {38, 0.0f, 0.0f, 1000.0f},     // exactly 1000 units: not nearer than the limit
        {39, 0.0f, 0.0f, 999.9995f},   // 999999 after truncation
        {599, 0.0f, 0.0f, 100.0f},     // the last slot
    };
    place_shot(kX, kY, kZ);
    work.heading = 30.0f;
    const HomingCase cases[] = {
        {"the nearest, the earlier of two", {31, 32, 33, 34, 35, 36, 37, 38}, 35},
        {"the later of two once the earlier is gone", {34, 36, 37}, 37},
        {"none in the window or ahead", {31, 32, 33}, 0},
        {"on the window's edge", {31, 34}, 34},
        {"1000 units is too far", {38}, 0},
        {"just inside 1000 units", {38, 39}, 39},
        {"the last slot is searched", {35, 599}, 599},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Candidate& o : candidates) {
            const auto candidate = record(o.slot);
            candidate.x = kX + o.dx;
            candidate.y = kY + o.dy;
            candidate.z = kZ + o.dz;
            candidate.state = velm_object_record::kFree;
            for (const std::int32_t active : c.active) {
                if (active == o.slot) {
                    candidate.state = velm_object_record::kActive;
                }
            }
        }
        const std::uint32_t expected = c.expected_slot == 0 ? 0 : object_record_address(c.expected_slot);
        EXPECT_EQ(call(velm_homing_find_target, {shot.address()}).v0(), expected);
    }
}

}  // namespace projectile_motion_test
