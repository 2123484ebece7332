// Section 29's player driver under the lockstep stand-in: the lookup over the shared board, a
// throw's target as the panel under the cursor, and a computer's press thrown in the same frame.
#include "game/section29/driver.h"
#include "../section27/throw_stage.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/resource_manager.h"
#include "osemu/os_records.h"
#include "section29_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace driver_test {

using namespace section29_test;
namespace s0 = game::section00;

std::uint32_t board_bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class Section29Driver : public Section29Test {
protected:
    static constexpr std::uint32_t kP = 0;
    static constexpr std::uint32_t kCursor = s0::objects::record(48 + kP);
    Section29Driver() {
        for (std::uint32_t i = 0; i < s29::kPanelCount; ++i) {
            panel(i).x = centre_x(i);
            panel(i).y = centre_y(i);
            panel(i).value = static_cast<std::int16_t>(i % 9 + 1);
        }
        mem.set_u32(kCursor + 0x94, 1);
        mem.set_s32(s29::kPhase, 2);
        mem.set_s16(s29::kPhaseCounter, 400);
        throw_of(kP).target = -1;
        twin_throw_stage::plant_throw_stage(rdram, &ctx, s29::kThrowOrigins, s29::kDegreesToRadians);
    }
    static float centre_x(std::uint32_t i) { return -170.0f + 50.0f * static_cast<float>(i % 6); }
    static float centre_y(std::uint32_t i) { return -115.0f + 50.0f * static_cast<float>(i / 6); }
    void aim(float x, float y) const {
        mem.set_f32(kCursor, x);
        mem.set_f32(kCursor + 4, y);
    }
    // The thrown object's work block: each launch takes a new one.
    std::uint32_t thrown_work() const { return mem.u32(s0::objects::record(60 + kP) + 0x98); }
};

TEST_F(Section29Driver, FindsThePanelUnderAPointOfTheSharedBoard) {
    EXPECT_EQ(run(velm_s29_panel_at, {3, board_bits(centre_x(35) - 25.0f), board_bits(centre_y(35) + 24.0f)}), 35u);
    EXPECT_EQ(run(velm_s29_panel_at, {3, board_bits(centre_x(13)), board_bits(centre_y(13))}), 13u);
    ctx.r[reg::v0] = static_cast<std::int64_t>(0x7E57AB1E);
    EXPECT_EQ(run(velm_s29_panel_at, {3, board_bits(centre_x(13) + 24.5f), board_bits(centre_y(13))}), 0u);
}

TEST_F(Section29Driver, AThrowTakesThePanelUnderTheCursor) {
    aim(centre_x(20) + 10.0f, centre_y(20) - 10.0f);
    mem.set_u16(s0::kPadHeld + 2 * kP, 0x8000);
    run(velm_s29_player_driver, {kP});
    EXPECT_NE(thrown_work(), 0u);
    EXPECT_EQ(throw_of(kP).in_flight, 1);
    EXPECT_EQ(throw_of(kP).target, 20);
    // Off the board the target is panel 0.
    throw_of(kP).in_flight = 0;
    aim(centre_x(20) + 24.5f, centre_y(20));
    run(velm_s29_player_driver, {kP});
    EXPECT_EQ(throw_of(kP).target, 0);
}

TEST_F(Section29Driver, AComputersPressIsThrownInTheSameFrame) {
    player(kP).computer = 1;
    player(kP).target_panel = 14;
    player(kP).check_flag = 1;
    player(kP).target_level = 9;
    panel(14).value = 9;
    aim(centre_x(14), centre_y(14));
    run(velm_s29_player_driver, {kP});
    EXPECT_NE(thrown_work(), 0u);
    EXPECT_EQ(throw_of(kP).target, 14);
    EXPECT_EQ(mem.u16(s0::kPadHeld + 2 * kP) & osemu::kContButtonB, osemu::kContButtonB);
}

TEST_F(Section29Driver, IdleUntilTheOpeningTurnEnds) {
    mem.set_u16(s0::kPadHeld + 2 * kP, 0x4000);
    mem.set_s16(s29::kPhaseCounter, 580);
    run(velm_s29_player_driver, {kP});
    EXPECT_EQ(thrown_work(), 0u);
    mem.set_s16(s29::kPhaseCounter, 579);
    run(velm_s29_player_driver, {kP});
    EXPECT_NE(thrown_work(), 0u);
}

}  // namespace driver_test
