// The move of a contact pass and the course's boxes: boundary clamps per side and at corners (the
// drive dropped to 1.0 only for two sides or more), obstacles pushed out on the side of the
// tick's start, a start inside an obstacle left where it is, bounds inclusive, every test made
// with the position before any clamp, and a course whose run is empty.
#include "game/section21/contacts.h"
#include "../section00/trig_constants.h"
#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/section00/resource_manager.h"
#include "game/section00/rumble.h"
#include "recording_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace contacts_test {

using namespace game::section21;
namespace s0 = game::section00;
using section21_test::Calls;

constexpr std::uint32_t kBoxes = 0x801CB8F8;
constexpr std::uint32_t kFirstBox = 0x801CBC68;
constexpr float kBoundary = 1.0f;
constexpr float kObstacle = 2.0f;

struct Box {
    float x_min, x_max, z_min, z_max, kind;
};

class Contacts : public section21_test::RecordingTest {
protected:
    static constexpr std::int32_t kPlayer = 2;
    static constexpr std::int32_t kCourseIndex = 1;
    static constexpr float kDrive = 5.0f;
    Contacts() : RecordingTest({fn::velm_s21_course_box_contacts, fn::velm_s21_player_move}) {
        mem.set_u16(kCourse, kCourseIndex);
    }
    // The course's run of boxes from index 3, closed by a record of four zero bounds.
    void plant(const std::vector<Box>& boxes) {
        constexpr std::uint32_t kFirst = 3;
        mem.set_u16(kFirstBox + 2 * kCourseIndex, kFirst);
        std::uint32_t at = kBoxes + 20 * kFirst;
        for (const Box& b : boxes) {
            for (const float f : {b.x_min, b.x_max, b.z_min, b.z_max, b.kind}) {
                mem.set_f32(at, f);
                at += 4;
            }
        }
        for (std::uint32_t i = 0; i < 5; ++i) {
            mem.set_f32(at + 4 * i, i == 4 ? kBoundary : 0.0f);
        }
    }
    s0::velm_object_record body() const { return {mem, s0::objects::record(kPlayer + 1)}; }
    struct After {
        float x, z;
        std::uint16_t bits;
        bool settled;
        float drive;
    };
    // One move from (prev) by a thrust and a slide that add up to (to).
    After move(float prev_x, float prev_z, float to_x, float to_z) {
        velm_s21_player p = player(kPlayer);
        p.prev_x = prev_x;
        p.prev_z = prev_z;
        p.thrust_x = (to_x - prev_x) - 1.0f;
        p.slide_x = 1.0f;
        p.thrust_z = (to_z - prev_z) - 1.0f;
        p.slide_z = 1.0f;
        p.drive = kDrive;
        p.contact_bits = 0xFFFF;
        mem.set_u16(kContactsSettled, 1);
        run([&] { call(velm_s21_player_move, {kPlayer, body().address()}); });
        EXPECT_EQ(calls(), (Calls{{fn::velm_s21_course_box_contacts, 1}}));
        EXPECT_EQ(tagged_stores().size(), 2u);
        for (const auto& [address, tag] : tagged_stores()) {
            EXPECT_EQ(tag, 3u) << address;
        }
        EXPECT_EQ(body().x, p.next_x);
        EXPECT_EQ(body().z, p.next_z);
        return {p.next_x, p.next_z, p.contact_bits, mem.u16(kContactsSettled) != 0, p.drive};
    }
};

TEST_F(Contacts, ABoundaryKeepsTheRacerInsideAndTwoSidesDropTheDrive) {
    plant({{0.0f, 100.0f, -50.0f, 50.0f, kBoundary}});
    struct Case {
        const char* name;
        float to_x, to_z;
        float x, z;
        std::uint16_t bits;
    };
    for (const Case& c : {
             Case{"inside", 30.0f, 20.0f, 30.0f, 20.0f, 0},
             Case{"on the bounds", 100.0f, -50.0f, 100.0f, -50.0f, 0},
             Case{"below x min", -3.0f, 20.0f, 0.0f, 20.0f, 1},
             Case{"above x max", 130.0f, 20.0f, 100.0f, 20.0f, 2},
             Case{"below z min", 30.0f, -60.0f, 30.0f, -50.0f, 4},
             Case{"above z max", 30.0f, 55.0f, 30.0f, 50.0f, 8},
             Case{"corner 1|4", -1.0f, -51.0f, 0.0f, -50.0f, 5},
             Case{"corner 1|8", -1.0f, 51.0f, 0.0f, 50.0f, 9},
             Case{"corner 2|4", 101.0f, -51.0f, 100.0f, -50.0f, 6},
             Case{"corner 2|8", 101.0f, 51.0f, 100.0f, 50.0f, 10},
         }) {
        const After a = move(50.0f, 0.0f, c.to_x, c.to_z);
        EXPECT_EQ(a.x, c.x) << c.name;
        EXPECT_EQ(a.z, c.z) << c.name;
        EXPECT_EQ(a.bits, c.bits) << c.name;
        EXPECT_EQ(a.settled, c.bits == 0) << c.name;
        const bool sides = c.bits != 0 && c.bits != 1 && c.bits != 2 && c.bits != 4 && c.bits != 8;
        EXPECT_EQ(a.drive, sides ? 1.0f : kDrive) << c.name;
    }
}

TEST_F(Contacts, TheMoveAddsThrustThenSlideInSinglePrecision) {
    plant({});
    velm_s21_player p = player(kPlayer);
    p.prev_x = 16777216.0f;  // 2^24: + 1 is lost, + 2 is not
    p.thrust_x = 1.0f;
    p.slide_x = 1.0f;
    p.prev_z = 1.0f;
    p.thrust_z = 16777216.0f;
    p.slide_z = 1.0f;
    run([&] { call(velm_s21_player_move, {kPlayer, body().address()}); });
    EXPECT_EQ(p.next_x, 16777216.0f);  // (2^24 + 1) + 1, each sum rounded to even
    EXPECT_EQ(p.next_z, 16777216.0f);
    EXPECT_EQ(body().x, 16777216.0f);
}

TEST_F(Contacts, AnObstacleSendsTheRacerBackToTheSideItCameFrom) {
    plant({{40.0f, 60.0f, 40.0f, 60.0f, kObstacle}});
    struct Case {
        const char* name;
        float prev_x, prev_z, to_x, to_z;
        float x, z;
        std::uint16_t bits;
        bool settled;
    };
    for (const Case& c : {
             Case{"from -x", 30.0f, 50.0f, 45.0f, 50.0f, 40.0f, 50.0f, 2, false},
             Case{"from +x", 70.0f, 50.0f, 55.0f, 50.0f, 60.0f, 50.0f, 1, false},
             Case{"from -z", 50.0f, 30.0f, 50.0f, 45.0f, 50.0f, 40.0f, 8, false},
             Case{"from +z", 50.0f, 70.0f, 50.0f, 55.0f, 50.0f, 60.0f, 4, false},
             // From a corner the x sides are judged first.
             Case{"from -x -z", 30.0f, 30.0f, 45.0f, 45.0f, 40.0f, 45.0f, 2, false},
             Case{"onto the edge", 30.0f, 50.0f, 40.0f, 50.0f, 40.0f, 50.0f, 2, false},
             Case{"started inside", 50.0f, 50.0f, 52.0f, 48.0f, 52.0f, 48.0f, 0, false},
             Case{"beside", 30.0f, 50.0f, 39.5f, 50.0f, 39.5f, 50.0f, 0, true},
         }) {
        const After a = move(c.prev_x, c.prev_z, c.to_x, c.to_z);
        EXPECT_EQ(a.x, c.x) << c.name;
        EXPECT_EQ(a.z, c.z) << c.name;
        EXPECT_EQ(a.bits, c.bits) << c.name;
        EXPECT_EQ(a.settled, c.settled) << c.name;
        EXPECT_EQ(a.drive, kDrive) << c.name;
    }
}

TEST_F(Contacts, EveryBoxJudgesThePositionBeforeAnyClamp) {
    // The wall takes x back to 100, inside the obstacle; the obstacle still sees 120.
    plant({{0.0f, 100.0f, 0.0f, 100.0f, kBoundary}, {90.0f, 110.0f, 0.0f, 100.0f, kObstacle}});
    const After a = move(80.0f, 50.0f, 120.0f, 50.0f);
    EXPECT_EQ(a.x, 100.0f);
    EXPECT_EQ(a.bits, 2u);
    // Two walls: the last one written wins.
    plant({{0.0f, 100.0f, 0.0f, 100.0f, kBoundary}, {0.0f, 90.0f, 0.0f, 100.0f, kBoundary}});
    const After b = move(50.0f, 50.0f, 120.0f, 50.0f);
    EXPECT_EQ(b.x, 90.0f);
    EXPECT_EQ(b.bits, 2u);
}

TEST_F(Contacts, ACourseWithAnEmptyRunHasNoContacts) {
    plant({});
    const After a = move(50.0f, 50.0f, -1000.0f, 1000.0f);
    EXPECT_EQ(a.x, -1000.0f);
    EXPECT_EQ(a.z, 1000.0f);
    EXPECT_EQ(a.bits, 0u);
    EXPECT_TRUE(a.settled);
    // A first box outside the table (patched course data) ends the run the same way.
    mem.set_u16(kFirstBox + 2 * kCourseIndex, 44);
    const After b = move(50.0f, 50.0f, -1000.0f, 1000.0f);
    EXPECT_EQ(b.x, -1000.0f);
    EXPECT_EQ(b.bits, 0u);
}

// ---- the bumps ---------------------------------------------------------------------------------

constexpr std::uint32_t kBumpDistance = 0x801CC988;
constexpr std::uint32_t kToRadians = 0x801CC990;

class Bumps : public section21_test::RecordingTest {
protected:
    static constexpr double kReach = 20.0;
    Bumps() : RecordingTest({fn::velm_s21_player_bumps}) {
        mem.set_f64(kBumpDistance, kReach);
        mem.set_f64(kToRadians, 0.0);  // every push along +z: sin 0 = 0, cos 0 near 1
        section00_test::plant_trig_constants(mem);
        mem.set_f64(s0::kRadiansToDegreesDivisor, std::numbers::pi);
        // Racers 3 and 4 far from everyone.
        place(1, 0.0f, 0.0f);
        place(2, 0.0f, 12.0f);
        place(3, 500.0f, 0.0f);
        place(4, -500.0f, 0.0f);
        mem.set_u16(kContactsSettled, 1);
    }
    // Racer k = 1..4: its body and its record.
    s0::velm_object_record body(std::int32_t k) const { return {mem, s0::objects::record(k)}; }
    velm_s21_player racer(std::int32_t k) const { return player(k - 1); }
    void place(std::int32_t k, float x, float z) const {
        body(k).x = x;
        body(k).z = z;
        racer(k).thrust_x = 0.25f * k;
        racer(k).thrust_z = 0.0f;
    }
    void bump() {
        run([&] { call(velm_s21_player_bumps); });
    }
    std::size_t calls_of(std::uint32_t callee) const {
        std::size_t n = 0;
        for (const auto& [address, flag] : calls()) {
            n += address == callee ? 1 : 0;
        }
        return n;
    }
};

TEST_F(Bumps, RacersCloserThanTheDistancePushEachOtherByTheirOwnShare) {
    racer(1).drive = 0.0f;  // standing: 0.705 of the overlap of 8
    racer(2).drive = 3.0f;  // moving: 0.505
    racer(1).thrust_z = 1.5f;
    racer(2).thrust_z = -2.25f;
    // The pushes 8 x 0.705 and 8 x 0.505 in single precision, times the library's cosine of 0.
    const float standing = std::bit_cast<float>(0x40B47AE1u);
    const float moving = std::bit_cast<float>(0x408147AEu);
    const float cosine = call().f12(0.0f).call(velm_cosf).f0();
    bump();
    EXPECT_EQ(racer(1).thrust_z, 1.5f + standing * cosine);
    EXPECT_EQ(racer(2).thrust_z, -2.25f + moving * cosine);
    EXPECT_EQ(racer(1).thrust_x, 0.25f);
    EXPECT_EQ(racer(2).thrust_x, 0.5f);
    EXPECT_EQ(racer(3).thrust_z, 0.0f);
    EXPECT_EQ(racer(4).thrust_z, 0.0f);
    EXPECT_EQ(mem.u16(kContactsSettled), 0);
    // From each side: the angle, then the sine and the cosine of the turned angle. No rumble
    // outside the race phase.
    const Calls one_side = {{s0::fn::velm_atan2_deg360, 0},
                            {s0::fn::velm_angle_add_wrap360, 0},
                            {s0::fn::velm_sinf, 0},
                            {s0::fn::velm_angle_add_wrap360, 0},
                            {s0::fn::velm_cosf, 0}};
    Calls both = one_side;
    both.insert(both.end(), one_side.begin(), one_side.end());
    EXPECT_EQ(calls(), both);
    EXPECT_EQ(tagged_stores().size(), 4u);
    for (const auto& [address, tag] : tagged_stores()) {
        EXPECT_EQ(tag, 4u) << address;
    }
}

TEST_F(Bumps, RacersAtTheDistanceOrWithoutOneDoNotBump) {
    struct Case {
        const char* name;
        float x, z;
        std::size_t roots;
    };
    for (const Case& c : {Case{"exactly the distance", 0.0f, 20.0f, 0}, Case{"just beyond", 0.0f, 20.000002f, 0},
                          Case{"no distance", std::numeric_limits<float>::quiet_NaN(), 12.0f, 6}}) {
        place(2, c.x, c.z);
        bump();
        EXPECT_EQ(mem.u16(kContactsSettled), 1) << c.name;
        EXPECT_EQ(racer(1).thrust_z, 0.0f) << c.name;
        EXPECT_EQ(racer(2).thrust_z, 0.0f) << c.name;
        // The library's root only where the instruction gives none: every pair with racer 2.
        EXPECT_EQ(calls().size(), c.roots) << c.name;
        EXPECT_EQ(calls_of(s0::fn::velm_sqrtf), c.roots) << c.name;
    }
}

TEST_F(Bumps, ThePushPointsAwayFromTheOtherRacer) {
    mem.set_f64(kToRadians, std::numbers::pi / 180.0);
    struct Case {
        const char* name;
        float x, z;
        float dx, dz;  // the direction racer 1 is pushed
    };
    for (const Case& c :
         {Case{"other ahead in z", 0.0f, 12.0f, 0.0f, -1.0f}, Case{"other at +x", 12.0f, 0.0f, -1.0f, 0.0f},
          Case{"other at -x", -12.0f, 0.0f, 1.0f, 0.0f}}) {
        place(1, 0.0f, 0.0f);
        place(2, c.x, c.z);
        racer(1).drive = 1.0f;
        racer(2).drive = 1.0f;
        bump();
        // The push's size rests on the library's sine and cosine, whose constants this world
        // stands in for, so only its direction is told: along the axis away from the other racer,
        // and more along it than across it; the other racer the opposite way.
        const auto pushed_along = [&](float along, float across, float sign) {
            return sign * along > 0.0f && std::abs(along) > std::abs(across);
        };
        const float x1 = racer(1).thrust_x - 0.25f;
        const float z1 = racer(1).thrust_z;
        const float x2 = racer(2).thrust_x - 0.5f;
        const float z2 = racer(2).thrust_z;
        if (c.dx != 0.0f) {
            EXPECT_TRUE(pushed_along(x1, z1, c.dx)) << c.name << ": " << x1 << ", " << z1;
            EXPECT_TRUE(pushed_along(x2, z2, -c.dx)) << c.name << ": " << x2 << ", " << z2;
        } else {
            EXPECT_TRUE(pushed_along(z1, x1, c.dz)) << c.name << ": " << x1 << ", " << z1;
            EXPECT_TRUE(pushed_along(z2, x2, -c.dz)) << c.name << ": " << x2 << ", " << z2;
        }
    }
}

TEST_F(Bumps, OnlyHumansStillRacingRumbleAndOnlyInTheRacePhase) {
    struct Case {
        const char* name;
        std::int16_t phase;
        std::int16_t computer1, place1, computer2;
        std::size_t rumbles;
        bool running[2];  // controllers 0 and 1, of racers 1 and 2
    };
    for (const Case& c : {
             Case{"both humans", 2, 0, 0, 0, 4, {true, true}},  // both, from each side
             Case{"one computer", 2, 0, 0, 1, 2, {true, false}},
             Case{"one placed", 2, 0, 1, 0, 2, {false, true}},
             Case{"computers", 2, 1, 0, 1, 0, {false, false}},
             Case{"before the race", 1, 0, 0, 0, 0, {false, false}},
             Case{"after the race", 3, 0, 0, 0, 0, {false, false}},
         }) {
        place(1, 0.0f, 0.0f);
        place(2, 0.0f, 12.0f);
        mem.set_u16(kPhase, static_cast<std::uint16_t>(c.phase));
        racer(1).computer = c.computer1;
        racer(1).place = c.place1;
        racer(2).computer = c.computer2;
        racer(2).place = 0;
        for (std::uint32_t n = 0; n < 4; ++n) {
            mem.set_u32(s0::rumble::kPatternState + 4 * n, 0);
        }
        bump();
        for (std::uint32_t n = 0; n < 4; ++n) {
            EXPECT_EQ(mem.u32(s0::rumble::kPatternState + 4 * n) != 0, n < 2 && c.running[n]) << c.name << " " << n;
        }
        EXPECT_EQ(calls_of(s0::fn::velm_rumble_start), c.rumbles) << c.name;
        EXPECT_EQ(calls_of(s0::fn::velm_cosf), 2u) << c.name;
    }
}

}  // namespace contacts_test
