// The computer driver on a synthetic course: one cell 1000 units wide whose road lies where z > x
// (a raised slope of another surface covers the rest), one checkpoint zone over it, the game's
// sine and cosine on planted constants. The body and the other inputs come back as they were,
// the wrong-way test by kind and direction (level never fires), the fan's stick of +-(60 - e) or
// 0 with the throttle by the turn gap and the ground, and the zone-less racer's skipped checks.
#include "game/section21/cpu_driver.h"
#include "course_mesh_fixture.h"
#include "driving_fixture.h"
#include "game/section00/controller_tables.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section21/cpu_support.h"
#include "game/section21/driving.h"
#include "osemu/os_records.h"
#include "recording_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <numbers>

namespace cpu_driver_test {

using namespace game::section21;
namespace s0 = game::section00;
using section21_test::Calls;

constexpr std::uint32_t kThrottleCourse0 = 0x801C7C9C;

class CpuDriver : public section21_test::RecordingTest {
protected:
    static constexpr std::int32_t kPlayer = 1;
    CpuDriver()
        : RecordingTest({fn::velm_s21_cpu_drive, fn::velm_s21_surface_at, fn::velm_s21_turn_gap, fn::velm_s21_turn_side,
                         fn::velm_s21_cpu_throttle_course0, fn::velm_s21_cpu_throttle_course1,
                         fn::velm_s21_cpu_throttle_course2, fn::velm_s21_cpu_throttle_course3}) {
        section21_test::plant_course_mesh(mem, ram, 10.0f);
        section21_test::plant_driving_constants(mem);
        constexpr double kDegrees = std::numbers::pi / 180.0;
        mem.set_f64(0x801CC918, kDegrees);
        mem.set_f64(0x801CC920, kDegrees);
        mem.set_f64(0x801CC910, 4294967296.0);
        fan(0.0, 0.0);
        // Course 0: its first zone covers the cell; its line has a kind without a rule.
        mem.set_s16(kCourse, 0);
        mem.set_s16(kCourseFirstCheckpoint, 0);
        zone_line(5.0f, 0.0f);
        const std::uint32_t zone = kCheckpointZones;
        mem.set_f32(zone + 4, 1000.0f);
        mem.set_f32(zone + 12, 1000.0f);
        mem.set_f32(0x801CC420, 1000.0f);  // a target no test reaches
        racer().surface = velm_s21_road_surface;
        racer().drive = 3.0f;
    }
    velm_s21_player racer() const { return player(kPlayer); }
    s0::velm_object_record body() const { return {mem, s0::objects::record(kPlayer + 1)}; }
    // The fan's angle steps per scan step for courses 0 and 1.
    void fan(double first, double second) const {
        mem.set_f64(0x801CC938, first);
        mem.set_f64(0x801CC940, second);
    }
    void zone_line(float kind, float direction) const {
        mem.set_f32(kCheckpointZones + 0x18, kind);
        mem.set_f32(kCheckpointZones + 0x1C, direction);
    }
    // The racer at (x, z) heading h with its body turned `gap` degrees further; the look-ahead
    // level set so that this call's draw gives 80 units.
    void racer_at(float x, float z, float heading, float gap) {
        racer().snap_x = x;
        racer().snap_z = z;
        racer().heading = heading;
        body().rotation_y = heading + gap;
        const std::uint16_t state = mem.u16(s0::kRandomState);
        const std::int32_t draw = call(velm_random_below, {static_cast<std::uint32_t>(-5)}).s_v0();
        mem.set_u16(s0::kRandomState, state);
        mem.set_s16(kCpuLookahead, static_cast<std::int16_t>(1 - draw));
    }
    void drive() {
        run([&] { call(velm_s21_cpu_drive, {kPlayer, body().address()}); });
    }
    std::int8_t stick_x() const { return mem.s8(s0::kPadStickX + kPlayer); }
    std::uint16_t held() const { return mem.u16(s0::kPadHeld + 2 * kPlayer); }
    bool called(std::uint32_t routine) const {
        const Calls all = calls();
        return std::any_of(all.begin(), all.end(), [&](const auto& c) { return c.first == routine; });
    }
};

TEST_F(CpuDriver, TheBodyAndTheOtherInputsComeBackAsTheyWere) {
    for (const std::uint32_t surface : {velm_s21_road_surface, 0x12000000u, 0x12345677u}) {
        racer_at(500.0f, 520.0f, 45.0f, 12.5f);
        body().x = 11.5f;
        body().y = -22.25f;
        body().z = 33.75f;
        body().rotation_x = 4.5f;
        body().rotation_z = 355.5f;
        racer().surface = surface;
        mem.set_u16(s0::kPadNewlyPressed + 2 * kPlayer, 0x1234);
        mem.set_s8(s0::kPadStickY + kPlayer, 42);
        mem.set_u16(s0::kPadHeld + 2 * kPlayer, osemu::kContButtonB | osemu::kContButtonCRight);
        drive();
        EXPECT_EQ(body().x, 11.5f);
        EXPECT_EQ(body().y, -22.25f);
        EXPECT_EQ(body().z, 33.75f);
        EXPECT_EQ(body().rotation_x, 4.5f);
        EXPECT_EQ(body().rotation_y, 57.5f);
        EXPECT_EQ(body().rotation_z, 355.5f);
        EXPECT_EQ(mem.u16(s0::kPadNewlyPressed + 2 * kPlayer), 0);
        EXPECT_EQ(mem.s8(s0::kPadStickY + kPlayer), 0);
        EXPECT_EQ(held() & (osemu::kContButtonB | osemu::kContButtonCRight), 0) << "only A is ever set";
        // The surface word through a float: 24 significant bits at most come back as they were.
        EXPECT_EQ(racer().surface, surface == 0x12345677u ? 0x12345680u : surface) << std::hex << surface;
    }
}

TEST_F(CpuDriver, FacingBackwardsAlongTheLineSteersHardLeftWithTheThrottleOpen) {
    struct Case {
        float kind, direction, heading;
        bool fired;
    };
    // From (500, 520) the probe 150 units ahead: heading 90 to larger x, 270 smaller x, 0 larger
    // z, 180 smaller z; heading 0 keeps x level and 90 keeps z level (never firing).
    for (const Case& c :
         {Case{0.0f, 0.0f, 90.0f, true}, Case{0.0f, 0.0f, 270.0f, false}, Case{0.0f, 1.0f, 270.0f, true},
          Case{0.0f, -2.0f, 90.0f, false}, Case{0.0f, 0.0f, 0.0f, false}, Case{0.0f, 1.0f, 0.0f, false},
          Case{2.0f, 0.0f, 0.0f, true}, Case{2.0f, 0.0f, 180.0f, false}, Case{2.0f, 3.0f, 180.0f, true},
          Case{2.9f, 0.0f, 90.0f, false}, Case{2.9f, 1.0f, 90.0f, false}, Case{-1.0f, 0.0f, 90.0f, false},
          Case{3.0f, 1.0f, 270.0f, false}}) {
        zone_line(c.kind, c.direction);
        racer_at(500.0f, 520.0f, c.heading, 75.0f);
        const std::uint16_t state = mem.u16(s0::kRandomState);
        drive();
        EXPECT_EQ(stick_x() == -60, c.fired) << c.kind << " " << c.direction << " " << c.heading;
        EXPECT_EQ((held() & osemu::kContButtonA) != 0, c.fired) << c.kind << " " << c.direction << " " << c.heading;
        EXPECT_EQ(mem.u16(s0::kRandomState) == state, c.fired) << "the fan draws only when it runs";
        EXPECT_EQ(called(kThrottleCourse0), !c.fired);
    }
}

TEST_F(CpuDriver, TheFanSteersToTheSideWhereTheRoadGoesOnAndTheGapAndGroundSetTheThrottle) {
    struct Case {
        const char* name;
        float x, z, heading, gap;
        double first, second;
        float drive;
        std::int8_t stick;
        bool a_held;
    };
    for (const Case& c : {
             Case{"road straight ahead", 500.0f, 520.0f, 45.0f, 12.5f, 0.0, 0.0, 7.0f, 0, true},
             Case{"road to the first side", 500.0f, 520.0f, 90.0f, 12.5f, -1.0, 1.0, 7.0f, 47, true},
             Case{"road to the second side", 500.0f, 520.0f, 90.0f, 12.5f, 1.0, -1.0, 7.0f, -47, true},
             Case{"no road found", 500.0f, 520.0f, 90.0f, 12.5f, 0.0, 0.0, 7.0f, 0, true},
             Case{"turned far from the heading", 500.0f, 520.0f, 45.0f, 60.0f, 0.0, 0.0, 7.0f, 0, false},
             Case{"off the road and fast", 520.0f, 500.0f, 0.0f, 12.5f, 0.0, 0.0, 7.0f, 0, false},
             Case{"off the road at the limit", 520.0f, 500.0f, 0.0f, 12.5f, 0.0, 0.0, 6.0f, 0, true},
         }) {
        fan(c.first, c.second);
        racer_at(c.x, c.z, c.heading, c.gap);
        racer().drive = c.drive;
        drive();
        EXPECT_EQ(stick_x(), c.stick) << c.name;
        EXPECT_EQ((held() & osemu::kContButtonA) != 0, c.a_held) << c.name;
        EXPECT_TRUE(called(kThrottleCourse0)) << c.name;
    }
}

TEST_F(CpuDriver, ARacerInNoZoneSkipsTheLineAndTheThrottleCheck) {
    zone_line(0.0f, 0.0f);
    racer_at(1500.0f, 1520.0f, 90.0f, 12.5f);  // outside the zone: would fire if it had a line
    drive();
    EXPECT_NE(stick_x(), -60);
    EXPECT_FALSE(called(kThrottleCourse0));
    for (const auto& [callee, flag] : calls()) {
        const bool section21 = callee >= kRamAddress && callee < kRamAddress + kSize;
        EXPECT_EQ(flag, section21 ? 1u : 0u) << std::hex << callee;
    }
}

}  // namespace cpu_driver_test
