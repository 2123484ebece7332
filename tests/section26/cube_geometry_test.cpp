// The stop geometry: the truncation before the stop test, the distance up or down to the stop by
// the speed's sign, the brake near the stop, and the face test with its exact comparisons.
#include "game/section26/cube_stop_geometry.h"

#include "game/section26/addresses.h"
#include "section26_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace cube_geometry_test {

using namespace game::section26;
using section26_test::Section26Test;

class CubeGeometry : public Section26Test {
protected:
    // Player 2's cube (1, 2), active, with the axis and speed given.
    void plant_cube(std::int16_t axis, std::int16_t speed, float x, float y, float z) const {
        cube(2, 1, 2).state = 1;
        cell(2, 1, 2).axis = axis;
        cell(2, 1, 2).speed = speed;
        set_angles(cube(2, 1, 2), x, y, z);
    }
    std::int32_t distance() { return static_cast<std::int16_t>(call(velm_s26_cube_distance_to_stop, {2, 1, 2}).v0()); }
    std::int32_t shows() { return call(velm_s26_cube_shows_target, {2, 1, 2}).s_v0(); }
};

TEST_F(CubeGeometry, DistanceToTheStopTruncatesTheAnglesAndFollowsTheSpeedsSign) {
    mem.set_s16(kTargetFace, 2);
    struct Case {
        const char* name;
        std::int16_t axis;
        std::int16_t speed;
        float x, y, z;
        std::int32_t expected;
    };
    for (const Case& c : {
             Case{"all on stops", 0, 16, 90.0f, 180.0f, 270.0f, 0},
             Case{"89.5 is 89, off a stop, 1 up", 0, 16, 89.5f, 0.0f, 0.0f, 1},
             Case{"89.5 down to 0", 0, -16, 89.5f, 0.0f, 0.0f, 89},
             Case{"90.9 truncates onto 90", 0, 10, 90.9f, 0.0f, 0.0f, 0},
             Case{"axis on a stop, another off, positive: 90", 0, 10, 180.0f, 45.0f, 0.0f, 90},
             Case{"axis on a stop, another off, negative: 0", 0, -10, 180.0f, 45.0f, 0.0f, 0},
             Case{"axis on a stop, another off, speed 0: 0", 0, 0, 180.0f, 45.0f, 0.0f, 0},
             Case{"axis 1 up from 100 to 180", 1, 18, 10.0f, 100.0f, 0.0f, 80},
             Case{"axis 1 down from 100 to 90", 1, -18, 10.0f, 100.0f, 0.0f, 10},
             Case{"up from 350 to 360", 0, 12, 350.0f, 0.0f, 0.0f, 10},
             Case{"an angle of 360 or more finds no stop", 0, 12, 365.0f, 0.0f, 0.0f, 0},
         }) {
        plant_cube(c.axis, c.speed, c.x, c.y, c.z);
        EXPECT_EQ(distance(), c.expected) << c.name;
    }
    // A target face of 0 or 5 makes axis 1 turn about z.
    mem.set_s16(kTargetFace, 5);
    plant_cube(1, 16, 10.0f, 100.0f, 200.0f);
    EXPECT_EQ(distance(), 70);
    // An inactive cube is at rest.
    cube(2, 1, 2).state = 0;
    EXPECT_EQ(distance(), 0);
}

TEST_F(CubeGeometry, TheBrakeCreepsNearTheStopAndLeavesOnesAndZeroAlone) {
    mem.set_s16(kTargetFace, 2);
    mem.set_s16(kThirdSpeed, 18);
    struct Case {
        const char* name;
        float x;
        std::int16_t speed;
        std::int16_t expected;
    };
    for (const Case& c : {
             Case{"near, positive", 80.0f, 16, 1},  // 10 to go
             Case{"near, negative", 100.0f, -12, -1},
             Case{"exactly the brake distance away", 72.0f, 16, 16},  // 18 to go
             Case{"far", 30.0f, 16, 16},
             Case{"one stays", 80.0f, 1, 1},
             Case{"minus one stays", 100.0f, -1, -1},
             Case{"zero stays", 100.0f, 0, 0},
         }) {
        plant_cube(0, c.speed, c.x, 0.0f, 0.0f);
        call(velm_s26_cube_brake, {2, 1, 2, cell_address(2, 1, 2)});
        EXPECT_EQ(cell(2, 1, 2).speed, c.expected) << c.name;
    }
}

TEST_F(CubeGeometry, TheFaceTestComparesTheWrappedRowAnglesExactly) {
    plant_face_table();
    struct Case {
        const char* name;
        std::int16_t target;
        std::int16_t axis;
        float x, y, z;
        std::int32_t expected;
    };
    for (const Case& c : {
             Case{"face 3 at x 180", 3, 0, 180.0f, 0.0f, 33.0f, 1},
             Case{"face 2 shows, target 3", 3, 0, 90.0f, 0.0f, 0.0f, 0},
             Case{"a hair off", 3, 0, 180.00002f, 0.0f, 0.0f, 0},
             Case{"row -90 matches 270", 5, 0, 0.0f, 270.0f, 0.0f, 1},
             Case{"axis 1, target 0: z 0 whatever x and y", 0, 1, 37.0f, 123.0f, 0.0f, 1},
             Case{"axis 1, target 5: z 90 is not it", 5, 1, 0.0f, 270.0f, 90.0f, 0},
             Case{"axis 0, target 0: by the rows", 0, 0, 0.0f, 90.0f, 45.0f, 1},
             Case{"no row matches", 3, 0, 45.0f, 45.0f, 0.0f, 0},
         }) {
        mem.set_s16(kTargetFace, c.target);
        plant_cube(c.axis, 10, c.x, c.y, c.z);
        EXPECT_EQ(shows(), c.expected) << c.name;
    }
    mem.set_s16(kTargetFace, 3);
    plant_cube(0, 10, 180.0f, 0.0f, 0.0f);
    cube(2, 1, 2).state = 0;
    EXPECT_EQ(shows(), 0) << "an inactive cube";
}

}  // namespace cube_geometry_test
