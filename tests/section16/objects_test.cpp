// The circling creature's circle by its spawn height, the ferry's boarding and route, and the
// gate's start by its spawn parameter, event flag 127 and the player's distance.
#include "../section00/trig_constants.h"
#include "game/section03/object_update.h"
#include "game/section03/spawner.h"
#include "game/section16/circling_creature.h"
#include "game/section16/ferry.h"
#include "game/section16/functions.h"
#include "game/section16/proximity_gate.h"
#include "section16_world.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace section16_objects_test {

using namespace section16_test;
namespace fn = game::section16::fn;

class ObjectsTest : public Section16World {
protected:
    ObjectsTest() { section00_test::plant_trig_constants(mem); }
};

struct CircleCase {
    float height;
    float rate;
    float radius;
    float scale;
    std::uint32_t angle_bits;
};

class CircleTest : public ObjectsTest, public ::testing::WithParamInterface<CircleCase> {};

// Only a spawn height of exactly 0 takes the inner circle; the first frame already steps 1.2 from
// 180 (181.2 and 178.8 in single precision, tests/section16's expected bits by hand).
TEST_P(CircleTest, TheCircleFollowsTheSpawnHeightExactly) {
    const CircleCase& c = GetParam();
    enter(1);
    object.y = c.height;
    object.scale_x = 1.0f;
    call().call_at(fn::velm_s16_kind398_behaviour);
    EXPECT_EQ(work.value_float[5], c.rate);
    EXPECT_EQ(work.value_float[6], c.radius);
    EXPECT_EQ(object.scale_x, c.scale);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(work.value_float[4])), c.angle_bits);
    EXPECT_EQ(animations_started(), (std::vector<std::uint32_t>{c.rate > 0.0f ? 0u : 1u}));
}

INSTANTIATE_TEST_SUITE_P(Heights, CircleTest,
                         ::testing::Values(CircleCase{0.0f, 1.2f, 1900.0f, 1.5f, 0x43353333},
                                           CircleCase{-0.0f, 1.2f, 1900.0f, 1.5f, 0x43353333},
                                           CircleCase{0.5f, -1.2f, 3200.0f, 1.0f, 0x4332CCCD},
                                           CircleCase{-0.5f, -1.2f, 3200.0f, 1.0f, 0x4332CCCD}));

// The down state's last frame destroys the creature, which frees its record and work block: the
// circle's step after the dispatch writes neither.
TEST_F(ObjectsTest, TheCircleIsNotSteppedOnTheFrameTheDownStateDestroysTheCreature) {
    static constexpr std::uint32_t kFreed = 0xDEADBEEF;
    stand_in(fn3::velm_object_destroy_with_drop, [this](std::uint8_t*, guest_context*) {
        object.state = 0;
        mem.fill(kWork, 0xEF, game::section03::kObjectWorkSize);
        object.x = std::bit_cast<float>(kFreed);
        object.z = std::bit_cast<float>(kFreed);
        object.rotation_y = std::bit_cast<float>(kFreed);
    });
    enter(10);
    work.first_call = 1;
    work.counter[0] = 1;
    work.counter[1] = 30;
    work.value_float[5] = 1.2f;
    call().call_at(fn::velm_s16_kind398_behaviour);
    ASSERT_EQ(calls_to(fn3::velm_object_destroy_with_drop).size(), 1u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(object.x)), kFreed);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(object.z)), kFreed);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(object.rotation_y)), kFreed);
    EXPECT_EQ(mem.u32(kWork + 0x58), 0xEFEFEFEFu) << "the freed work block's angle";
}

// The ferry at rest at a landing, waiting; the angle to the player the world's atan2 answers.
class FerryTest : public ObjectsTest {
protected:
    FerryTest() {
        stand_in(fn0::velm_atan2_deg360,
                 [this](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, ferry_angle); });
        mem.set_f64(game::section16::kFerryTurnFactor, 1.0);
        for (std::uint32_t i = 0; i < game::section16::kFerryWaypointCount; ++i) {
            mem.set_s16(game::section16::kFerryWaypoints + 4 * i, static_cast<std::int16_t>(100 * i + 10));
            mem.set_s16(game::section16::kFerryWaypoints + 4 * i + 2, static_cast<std::int16_t>(-50 * i - 5));
        }
        work.value_float[4] = object.x;
        work.value_float[5] = object.z;
        work.counter[1] = 100;
        work.counter[4] = 1;
        object.rotation_y = 0.0f;
        work.heading = 0.0f;
        flat_distance = 500.0f;
        mem.set_f32(game::section03::kPlayerCopyY, object.y);
    }
    void at_landing(std::int16_t direction) { work.counter[0] = direction; }
    // The waypoints it aims at over `frames`, placed each frame at the point it heads for.
    std::vector<int> route(int frames) {
        std::vector<int> aimed;
        for (int t = 0; t < frames; ++t) {
            object.x = work.value_float[4];
            object.z = work.value_float[5];
            call().call_at(fn::velm_s16_kind512_behaviour);
            for (int i = 0; i < static_cast<int>(game::section16::kFerryWaypointCount); ++i) {
                const bool at_waypoint = work.value_float[4] == static_cast<float>(100 * i + 10) &&
                                         work.value_float[5] == static_cast<float>(-50 * i - 5);
                if (at_waypoint && (aimed.empty() || aimed.back() != i)) {
                    aimed.push_back(i);
                }
            }
            ferry_angle = 0.0f;
        }
        return aimed;
    }
    float ferry_angle = 0.0f;
};

struct BoardingCase {
    const char* name;
    std::int16_t landing;
    float angle;
    float height_off;
    bool boards;
};

class BoardingTest : public FerryTest, public ::testing::WithParamInterface<BoardingCase> {};

// The player boards from the lower landing in the sector 80 to 100, from the upper within 10 of 0,
// and only at the ferry's height exactly.
TEST_P(BoardingTest, ThePlayerBoardsOnlyFromTheLandingsSectorAtItsHeightExactly) {
    const BoardingCase& c = GetParam();
    at_landing(c.landing);
    ferry_angle = c.angle;
    mem.set_f32(game::section03::kPlayerCopyY, object.y + c.height_off);
    call().call_at(fn::velm_s16_kind512_behaviour);
    EXPECT_EQ(work.counter[4], c.boards ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Boarding, BoardingTest,
                         ::testing::Values(BoardingCase{"LowerAt80", 1, 80.0f, 0.0f, true},
                                           BoardingCase{"LowerAt100", 1, 100.9f, 0.0f, true},
                                           BoardingCase{"LowerAt60", 1, 60.0f, 0.0f, false},
                                           BoardingCase{"LowerAt101", 1, 101.0f, 0.0f, false},
                                           BoardingCase{"UpperAt0", 0, 0.0f, 0.0f, true},
                                           BoardingCase{"UpperAt355", 0, 355.0f, 0.0f, true},
                                           BoardingCase{"UpperAt11", 0, 11.0f, 0.0f, false},
                                           BoardingCase{"LowerSlightlyAbove", 1, 90.0f, 0.001f, false},
                                           BoardingCase{"UpperSlightlyBelow", 0, 0.0f, -0.001f, false}),
                         [](const auto& info) { return std::string{info.param.name}; });

// From the lower landing the ferry heads for waypoints 1 to 6, from the upper for 5 down to 0.
TEST_F(FerryTest, TheRouteRunsOneToSixFromTheLowerLandingAndFiveToZeroFromTheUpper) {
    at_landing(1);
    ferry_angle = 90.0f;
    EXPECT_EQ(route(8), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(work.counter[1], 7) << "at rest at the upper landing";
    enter(1);
    work.first_call = 1;
    work.value_float[4] = object.x = 2000.0f;
    work.value_float[5] = object.z = 0.0f;
    work.counter[1] = 7;
    work.counter[4] = 1;
    work.counter[2] = 0;
    work.counter[5] = 0;
    object.rotation_y = 0.0f;
    work.heading = 0.0f;
    at_landing(0);
    EXPECT_EQ(route(8), (std::vector<int>{5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(work.counter[1], -1) << "at rest at the lower landing";
}

struct GateCase {
    std::int16_t binding;
    bool flag;
    bool near;
    std::int32_t state;
};

class GateStartTest : public ObjectsTest, public ::testing::WithParamInterface<GateCase> {};

// The gate's start over its binding P, flag 127 and the player's distance: P = 2 with the flag
// seals it; otherwise a near player opens it; otherwise P = 1 without the flag seals it.
TEST_P(GateStartTest, TheGatesStartFollowsItsBindingTheFlagAndThePlayer) {
    const GateCase& c = GetParam();
    mem.set_u32(game::section03::kCurrentObject, 0);
    game::section03::velm_spawn_context{mem, game::section03::kSpawnContext}.parameter5 = c.binding;
    if (c.flag) {
        flags = {127};
    }
    player_distance = c.near ? 599.0f : 600.0f;
    const velm_object_record gate{mem, kGroupRecord};
    gate.state = 1;
    call().call_at(fn::velm_s16_kind584_spawn);
    EXPECT_EQ(gate.state, c.state);
    const auto scripts = calls_to(fn0::velm_object_part_start_sprite_anim);
    EXPECT_EQ(scripts.back().args[2], c.state == 3 ? game::section16::kGateSealedScript : game::section16::kGateScript);
}

INSTANTIATE_TEST_SUITE_P(Starts, GateStartTest,
                         ::testing::Values(GateCase{0, false, false, 1}, GateCase{0, false, true, 2},
                                           GateCase{0, true, false, 1}, GateCase{0, true, true, 2},
                                           GateCase{1, false, false, 3}, GateCase{1, false, true, 2},
                                           GateCase{1, true, false, 1}, GateCase{1, true, true, 2},
                                           GateCase{2, false, false, 1}, GateCase{2, false, true, 2},
                                           GateCase{2, true, false, 3}, GateCase{2, true, true, 3}));

}  // namespace section16_objects_test
