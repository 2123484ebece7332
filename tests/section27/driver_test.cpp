// Section 27's player driver under the lockstep stand-in: the panel lookup under a point, the
// judgement of a throw at the moment it is thrown, and the driver's active frames, its throw
// trigger and its cursor step.
#include "game/section27/driver.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/resource_manager.h"
#include "game/section00/sound_interface.h"
#include "section27_fixture.h"
#include "throw_stage.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace driver_test {

using namespace section27_test;
namespace s0 = game::section00;

std::uint32_t driver_bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class Section27Driver : public Section27Test {
protected:
    static constexpr std::uint32_t kP = 3;
    static constexpr std::uint32_t kCursor = s0::objects::record(48 + kP);
    Section27Driver() {
        // Panel i of the player at column i mod 3, row i div 3, 50 apart; numbers in an order.
        for (std::uint32_t i = 0; i < 9; ++i) {
            panel(kP, i).x = centre_x(i);
            panel(kP, i).y = centre_y(i);
            panel(kP, i).number = static_cast<std::int16_t>((i * 4) % 9);
            panel(kP, i).turn_speed = 7.0f;
        }
        mem.set_u32(kCursor + 0x94, 1);
        aim_at(4);
        twin_throw_stage::plant_throw_stage(rdram, &ctx, s27::kThrowOrigins, s27::kDegreesToRadians);
    }
    static float centre_x(std::uint32_t i) { return 100.0f + 50.0f * static_cast<float>(i % 3); }
    static float centre_y(std::uint32_t i) { return 40.0f + 50.0f * static_cast<float>(i / 3); }
    void aim(float x, float y) const {
        mem.set_f32(kCursor, x);
        mem.set_f32(kCursor + 4, y);
    }
    void aim_at(std::uint32_t i) const { aim(centre_x(i), centre_y(i)); }
    std::uint32_t lookup(float x, float y) { return run(velm_s27_panel_at, {kP, driver_bits(x), driver_bits(y)}); }
    void resolve() { run(velm_s27_throw_resolve, {kP, kCursor}); }
    void drive() { run(velm_s27_player_driver, {kP}); }
    void play(std::int16_t counter) const {
        mem.set_s32(s27::kPhase, 2);
        mem.set_s16(s27::kPhaseCounter, counter);
    }
    void hold(std::uint16_t buttons) const { mem.set_u16(s0::kPadHeld + 2 * kP, buttons); }
    // The thrown object's work block: each launch takes a new one.
    std::uint32_t thrown_work() const { return mem.u32(s0::objects::record(60 + kP) + 0x98); }
};

struct LookupCase {
    std::string name;
    float dx;
    float dy;
    std::uint32_t panel;
};

class Section27Lookup : public Section27Driver, public ::testing::WithParamInterface<LookupCase> {};

// Around panel 7's centre: 25 below and 24 above on each axis; the strip between cells and the
// outside are no panel, and no panel is 0 in all 32 bits.
TEST_P(Section27Lookup, FindsThePanelUnderAPoint) {
    const LookupCase& c = GetParam();
    ctx.r[reg::v0] = static_cast<std::int64_t>(0x5A5A5A5A);
    EXPECT_EQ(lookup(centre_x(7) + c.dx, centre_y(7) + c.dy), c.panel);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Section27Lookup,
    ::testing::Values(LookupCase{"Centre", 0.0f, 0.0f, 7}, LookupCase{"LowEdge", -25.0f, -25.0f, 7},
                      LookupCase{"HighEdge", 24.0f, 24.0f, 7}, LookupCase{"StripBetweenCells", 24.5f, 0.0f, 0},
                      LookupCase{"NextCell", 25.0f, 0.0f, 8}, LookupCase{"OffTheBoard", 0.0f, 90.0f, 0},
                      LookupCase{"RowBelow", 0.0f, -50.0f, 4}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.name; });

TEST_F(Section27Driver, ARightThrowCountsWhenItIsThrown) {
    player(kP).panels_won = 7;  // panel 4 carries 16 mod 9 = 7
    aim(centre_x(4) + 3.0f, centre_y(4));
    resolve();
    EXPECT_EQ(throw_of(kP).target, 4);
    EXPECT_EQ(player(kP).panels_won, 8);
    EXPECT_EQ(throw_of(kP).landing_state, s27::kPanelTurningOver);
    EXPECT_EQ(panel(kP, 4).start, 0);
    EXPECT_EQ(driver_bits(panel(kP, 4).turn_speed), driver_bits(20.0f));
}

TEST_F(Section27Driver, AWrongThrowSetsThePanelSwinging) {
    player(kP).panels_won = 5;             // panel 5 carries 20 mod 9 = 2
    aim(centre_x(5) - 3.0f, centre_y(5));  // left of the centre
    resolve();
    EXPECT_EQ(throw_of(kP).target, 5);
    EXPECT_EQ(player(kP).panels_won, 5);
    EXPECT_EQ(throw_of(kP).landing_state, s27::kPanelSwingingBack);
    EXPECT_EQ(panel(kP, 5).start, 1);
    EXPECT_EQ(driver_bits(panel(kP, 5).turn_speed), driver_bits(-20.0f));
}

TEST_F(Section27Driver, AMovingPanelTakesOnlyTheTarget) {
    player(kP).panels_won = 7;
    panel(kP, 4).state = s27::kPanelSwingingBack;
    throw_of(kP).landing_state = 1;
    resolve();
    EXPECT_EQ(throw_of(kP).target, 4);
    EXPECT_EQ(player(kP).panels_won, 7);
    EXPECT_EQ(throw_of(kP).landing_state, 1);
    EXPECT_EQ(driver_bits(panel(kP, 4).turn_speed), driver_bits(7.0f));
    // Off the board nothing at all.
    throw_of(kP).target = 6;
    aim(-500.0f, centre_y(4));
    resolve();
    EXPECT_EQ(throw_of(kP).target, 6);
}

TEST_F(Section27Driver, IdleUntilTheOpeningTurnEnds) {
    hold(0x8000);
    play(580);
    drive();
    EXPECT_EQ(thrown_work(), 0u);
    EXPECT_EQ(throw_of(kP).in_flight, 0);
    play(579);
    drive();
    EXPECT_NE(thrown_work(), 0u);
    EXPECT_EQ(throw_of(kP).in_flight, 1);
    EXPECT_EQ(throw_of(kP).target, 4);
    EXPECT_EQ(game::section00::velm_sound_slot(mem, game::section00::kEffectSlots).id, 216);
}

TEST_F(Section27Driver, AThrowInFlightIgnoresTheButtons) {
    play(300);
    hold(0xC000);  // A and B: one throw
    drive();
    const std::uint32_t first = thrown_work();
    ASSERT_NE(first, 0u);
    drive();
    EXPECT_EQ(thrown_work(), first);
    throw_of(kP).in_flight = 0;
    hold(0x4000);
    drive();
    EXPECT_NE(thrown_work(), first);
    EXPECT_NE(thrown_work(), 0u);
}

TEST_F(Section27Driver, TheStickStepsTheCursorInTheActiveFramesOnly) {
    mem.set_s8(s0::kPadStickX + kP, 70);
    play(300);
    mem.set_s32(s27::kLanePositions + 12 * kP, std::bit_cast<std::int32_t>(centre_x(4)));
    mem.set_s32(s27::kLanePositions + 12 * kP + 4, std::bit_cast<std::int32_t>(centre_y(4)));
    drive();
    EXPECT_EQ(driver_bits(mem.f32(kCursor)), driver_bits(centre_x(4) + 10.0f));
    mem.set_s32(s27::kPhase, 3);
    drive();
    EXPECT_EQ(driver_bits(mem.f32(kCursor)), driver_bits(centre_x(4) + 10.0f));
}

}  // namespace driver_test
