// Section 34's creature in its arena flight: the fly-off and the eased descent, the landing, and
// the orbit and swing it runs in step with its companion 1, on the object library stood in
// (twin_world.h). The descent's heights come from twin_expected_values.py.
#include "game/section34/creature.h"
#include "game/section34/pending.h"
#include "game/section_definitions.h"
#include "twin_world.h"

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace flight_test {

using namespace twin_test;
namespace site34 = game::section34::site;

constexpr std::uint32_t kFlightEasing = 0x80229490;
constexpr std::uint32_t kOrbitTo90High = 0x802294A0;
constexpr std::uint32_t kOrbitTo90Low = 0x802294A8;
constexpr std::uint32_t kSwingTurnFactor = 0x802294C0;

class FlightTest : public TwinWorld {
protected:
    FlightTest() : TwinWorld(velm_section34_definition(), kSection34Tables) {
        for (std::uint32_t i = 0; i < 8; ++i) {
            mem.set_u32(0x80229470 + 4 * i, 0x8021D6D0 + 4 * i);
        }
        object.state = 5;
        work.counter[6] = 1;  // the phase request that keeps the creature here
        work.counter[8] = -1;
    }
    void fly() { call().call(velm_s34_remaining_802243B4); }
    std::int16_t step() const { return work.counter[0]; }
    // Companion 1, reporting `report` from its attack run.
    std::uint32_t companion_1(std::int16_t report) {
        const std::uint32_t c1 = make_child(object, 1);
        work_at(c1).counter[0] = report;
        velm_object_record{mem, c1}.state = 2;
        return c1;
    }
    std::size_t tails() const { return calls_to(fn3::velm_object_set_velocity_from_heading).size(); }
};

TEST_F(FlightTest, ItFliesOffAtFrame15AndIsMovedOverTheArenaOutOfSight) {
    work.first_call = 0;
    animation_time = 15.0f;
    object.y = 500.0f;
    fly();
    EXPECT_EQ(work.counter[8], 0);  // the entry asks for slot 0
    EXPECT_EQ(work.vertical_speed, 50.0f);
    EXPECT_EQ(work.pitch, 270.0f);
    EXPECT_EQ(step(), 0);
    object.y = 2000.5f;
    object.x = 300.0f;
    object.rotation_y = 45.0f;
    animation_time = 16.0f;
    fly();
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(work.vertical_speed, 0.0f);
    EXPECT_EQ(object.x, 0.0f);
    EXPECT_EQ(object.z, -750.0f);
    EXPECT_EQ(object.rotation_y, 0.0f);
}

TEST_F(FlightTest, ItEasesDownTo330LandsAndMakesChild2) {
    set_double(kFlightEasing, 0.25);
    work.counter[0] = 1;
    object.y = 2100.0f;
    for (int i = 0; i < 16; ++i) {
        fly();
    }
    const std::vector<std::uint32_t> heights = values_at(site34::kFlightHeightSite);
    ASSERT_EQ(heights.size(), 16u);
    EXPECT_EQ(heights[0], 0x44CEE000u);
    EXPECT_EQ(heights[1], 0x44A52800u);
    EXPECT_EQ(heights[15], 0x43A8EB8Cu);  // 337.84: at or below 340, stored, then 330 at once
    EXPECT_EQ(object.y, 330.0f);
    EXPECT_EQ(step(), 2);
    EXPECT_EQ(work.counter[8], 14);
    EXPECT_EQ(work.vertical_speed, 5.0f);
    EXPECT_EQ(sounds(), (std::vector<std::uint32_t>{273}));
    ended = 1;
    fly();
    EXPECT_EQ(step(), 3);
    EXPECT_EQ(work.pitch, 90.0f);
    EXPECT_EQ(work.vertical_speed, 10.0f);
    ended = 0;
    object.x = 300.0f;
    object.z = -400.0f;
    corner_angle = 143.0f;
    for (int i = 0; i < 10; ++i) {
        fly();
    }
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].index, 2u);
    EXPECT_EQ(created[0].list, 0x80229110u);
    EXPECT_EQ(work_of(child(2)).counter[8], 1);
    EXPECT_EQ(work.vertical_speed, 0.0f);
    for (int i = 0; i < 10; ++i) {
        fly();
    }
    EXPECT_EQ(step(), 5);
    EXPECT_EQ(work.value_float[4], 500.0f);
    EXPECT_EQ(work.value_float[5], 143.0f);
    EXPECT_EQ(work.value_float[9], 330.0f);
}

TEST_F(FlightTest, ItWaitsForCompanion1ThenOrbitsOrSwingsByThePlayersSide) {
    struct Case {
        const char* what;
        float x;
        float z;
        float player_x;
        std::int16_t step;
        std::int16_t report;
    };
    const Case cases[] = {
        {"far from the x axis", -20.0f, 300.0f, 100.0f, 4, 4},
        {"the player across x = 0", -20.0f, 50.0f, 100.0f, 6, 2},
        {"exactly 100 from the axis", 20.0f, -100.0f, -100.0f, 6, 2},
        {"the player on its side", 20.0f, 50.0f, 100.0f, 4, 4},
    };
    for (const Case& c : cases) {
        work.child[1] = -1;
        next_child_slot = stage_overlay_test::child_pool::kFirstChildSlot;
        const std::uint32_t c1 = companion_1(3);
        work.counter[0] = 5;
        object.x = c.x;
        object.z = c.z;
        mem.set_f32(game::section03::kPlayerCopyX, c.player_x);
        fly();
        EXPECT_EQ(step(), c.step) << c.what;
        EXPECT_EQ(work_at(c1).counter[0], c.report) << c.what;
    }
    // Before its report the creature only turns toward the player.
    work.counter[0] = 5;
    work.child[1] = -1;
    companion_1(1);
    turned = 66.0f;
    fly();
    EXPECT_EQ(step(), 5);
    EXPECT_EQ(object.rotation_y, 66.0f);
}

TEST_F(FlightTest, TheRequestOfTheRiseEndsTheStateOnlyAtCompanion1sReport) {
    give_companions(5, 5);
    work_at(child(1).address()).counter[0] = 1;
    work.counter[0] = 5;
    work.counter[6] = 2;
    fly();
    EXPECT_EQ(object.state, 5);
    work_at(child(1).address()).counter[0] = 3;
    const std::size_t before = tails();
    fly();
    EXPECT_EQ(object.state, 6);
    EXPECT_EQ(work.first_call, 0);
    EXPECT_EQ(child(0).state, 3);
    EXPECT_EQ(child(1).state, 3);
    EXPECT_EQ(work_at(child(1).address()).first_call, 0);
    EXPECT_EQ(tails(), before);
}

// A companion 1 the pool had no room for at the creature's creation would never report, and the
// creature would wait in the flight for ever.
TEST_F(FlightTest, AMissingCompanion1IsMadeAgainAndSentOnItsRun) {
    work.counter[0] = 5;
    pool_full = true;
    fly();
    EXPECT_EQ(work.child[1], -1);
    pool_full = false;
    fly();
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[1].index, 1u);
    EXPECT_EQ(created[1].list, 0x80228EC4u);
    EXPECT_EQ(child(1).state, 2);
    EXPECT_EQ(work_at(child(1).address()).first_call, 0);
}

TEST_F(FlightTest, TheOrbitGrowsTo800AndStopsInItsWindow) {
    set_double(kOrbitTo90High, 92.0);
    set_double(kOrbitTo90Low, 88.0);
    work.counter[0] = 4;
    work.value_float[4] = 797.0f;
    work.value_float[5] = 85.0f;
    fly();
    fly();
    EXPECT_EQ(values_at(site34::kOrbitRadiusSite),
              (std::vector<std::uint32_t>{std::bit_cast<std::uint32_t>(799.0f), std::bit_cast<std::uint32_t>(801.0f)}));
    EXPECT_EQ(work.value_float[5], 88.0f);  // 88.0 is not inside the window
    EXPECT_EQ(step(), 4);
    fly();
    EXPECT_EQ(work.value_float[4], 801.0f);
    EXPECT_EQ(work.value_float[5], 90.0f);
    EXPECT_EQ(step(), 5);
}

TEST_F(FlightTest, TheSwingTurnsTenFramesThenArcsToTheMirrorPlace) {
    set_double(kSwingTurnFactor, 0.1);
    const float arc_sine = 0.5f;
    const float arc_cosine = 0.25f;
    stand_in(fn0::velm_sinf, [&](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, arc_sine); });
    stand_in(fn0::velm_cosf, [&](std::uint8_t*, guest_context* c) { guest_set_fpr_s(c, 0, arc_cosine); });
    work.counter[0] = 6;
    work.counter[1] = 0;
    object.x = 200.0f;
    object.y = 330.0f;
    object.rotation_y = 10.0f;
    work.value_float[9] = 330.0f;
    mem.set_f32(game::section03::kPlayerCopyZ, 40.0f);
    corner_angle = 30.0f;
    fly();
    EXPECT_EQ(work.counter[1], -2);
    EXPECT_EQ(work.value_float[7], 30.0f);
    EXPECT_EQ(work.value_float[8], -200.0f);
    EXPECT_EQ(work.counter[3], 0);
    // Facing 30 + 90 + 180 from x >= 0, less the yaw 10, folded to -70, times 0.1.
    EXPECT_EQ(work.value_float[10], -7.0f);
    EXPECT_EQ(object.rotation_y, 3.0f);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].index, 3u);
    for (int i = 0; i < 9; ++i) {
        fly();
    }
    EXPECT_EQ(step(), 7);
    // The arc: x is the swing radius times the sine; once within 2 of the mirror x it ends.
    work.value_float[6] = -400.0f;
    fly();
    EXPECT_EQ(object.x, -200.0f);
    EXPECT_EQ(object.z, -100.0f - 500.0f);
    EXPECT_EQ(object.rotation_x, 0.0f);
    EXPECT_EQ(object.y, 330.0f);
    EXPECT_EQ(work.heading, object.rotation_y);
    EXPECT_EQ(work.counter[1], 0);
    EXPECT_EQ(step(), 5);
}

}  // namespace flight_test
