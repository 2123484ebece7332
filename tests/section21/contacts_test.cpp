// The move of a contact pass and the course's boxes: boundary clamps per side and at corners (the
// drive dropped to 1.0 only for two sides or more), obstacles pushed out on the side of the
// tick's start, a start inside an obstacle left where it is, bounds inclusive, every test made
// with the position before any clamp, and a course whose run is empty.
#include "game/section21/contacts.h"
#include "game/section00/resource_manager.h"
#include "recording_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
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

}  // namespace contacts_test
