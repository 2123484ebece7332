// Section 19's shuttle, kind 507: it waits for both flags, rests until the player comes within 50
// units horizontally, runs its waypoints forth and back, and stops its travel sound on arrival or
// beyond 1000 units.
#include "game/section19/shuttle.h"
#include "game/section00/random_angles.h"
#include "game/section19/addresses.h"
#include "section19_world.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace section19_shuttle_test {

using namespace game::section19;
using namespace section19_world;

// The waypoints, 30-unit steps apart along the axes, so that each leg ends on its point.
constexpr std::array<std::array<std::int16_t, 2>, 6> kWaypoints{
    {{0, 0}, {300, 0}, {300, 600}, {-150, 600}, {-150, -90}, {450, -90}}};

class ShuttleTest : public Section19Test {
protected:
    ShuttleTest() {
        for (std::uint32_t i = 0; i < kWaypoints.size(); ++i) {
            mem.set_s16(kShuttleWaypoints + 4 * i, kWaypoints[i][0]);
            mem.set_s16(kShuttleWaypoints + 4 * i + 2, kWaypoints[i][1]);
        }
        mem.set_f64(kShuttleArrival, 12.5);
        // The heading is the direction to the target, told apart by the call's arguments.
        stand_in(fn0::velm_atan2_deg360, [this](std::uint8_t*, guest_context* c) {
            headings_asked.push_back({guest_fpr_s(c, 12), guest_fpr_s(c, 14)});
            guest_set_fpr_s(c, 0, 33.0f);
        });
        // The object pass's move: the speed's worth along the axis toward the target.
        stand_in(fn3::velm_object_set_velocity_from_heading, [this](std::uint8_t*, guest_context*) {
            const float dx = work.value_float[4] - object.x;
            const float dz = work.value_float[5] - object.z;
            const float s = work.speed;
            object.x = object.x + (dx > 0.0f ? s : dx < 0.0f ? -s : 0.0f);
            object.z = object.z + (dz > 0.0f ? s : dz < 0.0f ? -s : 0.0f);
        });
        object.x = 0.0f;
        object.z = 0.0f;
        object.state = kShuttleWaiting;
        set_flags({65, 66});
    }

    void tick() { call().call_at(fn::velm_s19_8023DCD8); }
    // The waypoint the shuttle is bound for, by its number, or -1 for none of them.
    int bound_for() const {
        for (std::size_t i = 0; i < kWaypoints.size(); ++i) {
            if (work.value_float[4] == static_cast<float>(kWaypoints[i][0]) &&
                work.value_float[5] == static_cast<float>(kWaypoints[i][1])) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    std::vector<std::array<float, 2>> headings_asked;
};

// It waits in state 1 until both flags are set; one is not enough.
TEST_F(ShuttleTest, ItWaitsForBothFlags) {
    for (const auto& flags : {std::vector<std::uint32_t>{65}, std::vector<std::uint32_t>{66}}) {
        set_flags({});
        for (const std::uint32_t f : flags) {
            set_flag(f);
        }
        tick();
        EXPECT_EQ(object.state, kShuttleWaiting);
    }
    set_flags({65, 66});
    work.counter[8] = 5;
    tick();
    EXPECT_EQ(object.state, kShuttleRunning);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(work.counter[8], 0);
}

// It leaves only with the player within 50 units horizontally (49.5, not 50): first through
// waypoints 1 to 5 at 30 a tick, then after a rest of at least 51 ticks through 4 to 0, each leg
// started by sounds 242 (slot 0) and 262 (slot 2), the travel sound stopped on arrival.
TEST_F(ShuttleTest, ItRunsOneToFiveThenFourToZeroAfterARestOfFiftyOneTicks) {
    tick();
    ASSERT_EQ(object.state, kShuttleRunning);
    flat_distance = 50.0f;
    for (int t = 0; t < 100; ++t) {
        tick();
    }
    EXPECT_EQ(bits(object.x), bits(0.0f)) << "not within 50";
    EXPECT_EQ(bits(work.speed), bits(0.0f));
    flat_distance = 49.5f;
    std::vector<int> visited;
    std::vector<int> rests;
    int resting = 0;
    forget_calls();
    for (int t = 0; t < 600 && visited.size() < 10; ++t) {
        const int before = bound_for();
        tick();
        const int after = bound_for();
        if (after != before) {
            visited.push_back(after);
        }
        if (work.speed == 0.0f) {
            ++resting;
        } else if (resting > 0) {
            rests.push_back(resting);
            resting = 0;
        } else {
            EXPECT_EQ(bits(work.speed), bits(30.0f));
        }
    }
    EXPECT_EQ(visited, (std::vector<int>{1, 2, 3, 4, 5, 4, 3, 2, 1, 0}));
    ASSERT_EQ(rests.size(), 2u);
    EXPECT_EQ(rests[0], 1) << "the first rest's counter starts full";
    EXPECT_EQ(rests[1], 51) << "50 ticks of counting and the tick it leaves";
    const std::vector<std::array<std::uint32_t, 2>> legs{{0, 242}, {2, 262}, {0, 242}, {2, 262}};
    EXPECT_EQ(sounds(), legs);
    EXPECT_EQ(recent(fn0::velm_object_stop_sound).size(), 1u) << "stopped on arriving at 5";
    ASSERT_FALSE(headings_asked.empty());
    EXPECT_EQ(headings_asked[0], (std::array<float, 2>{300.0f, 0.0f})) << "toward waypoint 1 from 0";
    EXPECT_EQ(bits(work.heading), bits(33.0f));
}

// Beyond 1000 units the travel sound stops while the shuttle keeps moving; within 1000 it goes on.
TEST_F(ShuttleTest, TheTravelSoundStopsBeyondAThousandUnitsWhileItMoves) {
    tick();
    flat_distance = 10.0f;
    tick();
    tick();
    ASSERT_EQ(bits(work.speed), bits(30.0f));
    ASSERT_EQ(work.counter[8], 1);
    flat_distance = 999.5f;
    forget_calls();
    tick();
    EXPECT_TRUE(recent(fn0::velm_object_stop_sound).empty());
    flat_distance = 1000.0f;
    tick();
    const auto stops = recent(fn0::velm_object_stop_sound);
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].args[1], 2u);
    EXPECT_EQ(work.counter[8], 0);
    const float x = object.x;
    tick();
    EXPECT_EQ(bits(object.x), bits(x + 30.0f)) << "still moving";
    EXPECT_EQ(recent(fn0::velm_object_stop_sound).size(), 1u) << "stopped once";
}

// A target is reached within the double at 0x8023EDD0 on both axes (compared as doubles), where
// the shuttle is put on it exactly.
TEST_F(ShuttleTest, ItReachesItsTargetWithinTheToleranceAndSnapsOntoIt) {
    struct Case {
        float x;
        float z;
        bool reached;
    };
    const Case cases[] = {{12.5f, -12.5f, true}, {12.75f, 0.0f, false}, {0.0f, -12.75f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.z);
        object.state = kShuttleRunning;
        work.first_call = 1;
        work.value_float[4] = 300.0f;
        work.value_float[5] = 0.0f;
        work.counter[1] = 2;
        work.counter[0] = 0;
        work.speed = 0.0f;
        object.x = 300.0f + c.x;
        object.z = c.z;
        stand_in(fn3::velm_object_set_velocity_from_heading, {});
        tick();
        EXPECT_EQ(work.counter[1], c.reached ? 3 : 2);
        EXPECT_EQ(bits(object.x), bits(c.reached ? 300.0f : 300.0f + c.x));
        EXPECT_EQ(bits(object.z), bits(c.reached ? 0.0f : c.z));
    }
}

}  // namespace section19_shuttle_test
