// Section 29's computer players under the lockstep stand-in: the target choice (the highest value
// at rest that no computer has chosen, the lowest such panel), the look at the panel under the
// resting cursor, and the steps toward the target.
#include "game/section29/computer.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "osemu/os_records.h"
#include "section29_fixture.h"
#include "test_support/reference_random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace computer_test {

using namespace section29_test;
namespace s0 = game::section00;

constexpr std::uint32_t kOption = s0::velm_game_state::kMinigameOptionB;

using test_support::ReferenceRandom;

class Section29Computer : public Section29Test {
protected:
    Section29Computer() {
        for (std::uint32_t i = 0; i < s29::kPanelCount; ++i) {
            panel(i).value = 3;
            panel(i).state = s29::kPanelAtRest;
        }
        for (std::uint32_t p = 0; p < s29::kPlayerCount; ++p) {
            player(p).computer = 1;
            player(p).target_panel = static_cast<std::int16_t>(30 + p);
            player(p).target_level = 9;
        }
        mem.set_s32(kOption, 0);
        mem.set_u16(s0::kRandomState, 0x4D2C);
    }
    void pick(std::uint32_t p) { run(velm_s29_cpu_pick_target, {s29::player_address(p)}); }
};

TEST_F(Section29Computer, PicksTheHighestFreeValueAtTheLowestPanel) {
    panel(5).value = 9;
    panel(5).state = s29::kPanelTurning;
    panel(11).value = 9;
    player(2).target_panel = 11;
    panel(30).value = 8;
    panel(20).value = 8;
    panel(2).value = 7;
    pick(0);
    EXPECT_EQ(player(0).target_panel, 20);
    EXPECT_EQ(player(0).target_level, 8);
    EXPECT_EQ(mem.u16(s0::kRandomState), 0x4D2C);
    // A human's target is no computer's.
    player(2).computer = 0;
    pick(0);
    EXPECT_EQ(player(0).target_panel, 11);
    EXPECT_EQ(player(0).target_level, 9);
    // Its own target counts as taken.
    pick(0);
    EXPECT_EQ(player(0).target_panel, 20);
}

TEST_F(Section29Computer, WithNothingFreeItDrawsAPanel) {
    for (std::uint32_t i = 0; i < s29::kPanelCount; ++i) {
        panel(i).state = s29::kPanelTurned;
    }
    pick(1);
    const std::uint16_t next = ReferenceRandom::step(0x4D2C);
    EXPECT_EQ(player(1).target_panel, static_cast<std::int16_t>((36u * next) >> 16));
    EXPECT_EQ(player(1).target_level, 0);
    EXPECT_EQ(mem.u16(s0::kRandomState), next);
}

struct WorthCase {
    std::string name;
    std::int16_t state;
    std::int16_t value;
    std::int16_t level;
    std::int32_t option;
    std::uint32_t worth;
    bool draws;
};

class Section29Worth : public Section29Computer, public ::testing::WithParamInterface<WorthCase> {};

TEST_P(Section29Worth, JudgesThePanelUnderTheCursor) {
    const WorthCase& c = GetParam();
    panel(7).state = c.state;
    panel(7).value = c.value;
    player(3).target_level = c.level;
    mem.set_s32(kOption, c.option);
    EXPECT_EQ(run(velm_s29_cpu_panel_ok, {s29::player_address(3), s29::panel_address(7)}) & 0xFFFF, c.worth);
    EXPECT_EQ(mem.u16(s0::kRandomState), c.draws ? ReferenceRandom::step(0x4D2C) : 0x4D2C);
}

INSTANTIATE_TEST_SUITE_P(Cases, Section29Worth,
                         ::testing::Values(WorthCase{"MovingDrawsOnce", 1, 9, 9, 0, 0, true},
                                           WorthCase{"MovingCarefulDrawsNothing", 2, 9, 9, 1, 0, false},
                                           WorthCase{"Penalty", 0, -5, 9, 2, 1, false},
                                           WorthCase{"PenaltyCareful", 0, -5, 9, 1, 0, false},
                                           WorthCase{"NarrowLevelExact", 0, 3, 3, 0, 1, false},
                                           WorthCase{"NarrowLevelBelow", 0, 2, 3, 0, 0, false},
                                           WorthCase{"WideLevelExact", 0, 6, 6, 0, 1, false},
                                           WorthCase{"WideLevelOneBelow", 0, 5, 6, 0, 1, false},
                                           WorthCase{"WideLevelTwoBelow", 0, 4, 6, 1, 1, false},
                                           WorthCase{"WideLevelThreeBelow", 0, 3, 6, 0, 0, false},
                                           WorthCase{"Above", 0, 7, 6, 0, 0, false}),
                         [](const ::testing::TestParamInfo<WorthCase>& info) { return info.param.name; });

class Section29ComputerTurn : public Section29Computer {
protected:
    static constexpr std::uint32_t kP = 1;
    static constexpr std::uint16_t kOtherButtons = osemu::kContButtonRight | osemu::kContButtonCDown;
    Section29ComputerTurn() {
        mem.set_u16(s0::kPadHeld + 2 * kP, 0xC000 | kOtherButtons);
        mem.set_s8(s0::kPadStickX + kP, 99);
        mem.set_s8(s0::kPadStickY + kP, 99);
    }
    void think(std::int16_t under_cursor) {
        run(velm_s29_mini_801C4560, {kP, static_cast<std::uint32_t>(under_cursor)});
    }
    std::uint16_t held() const { return mem.u16(s0::kPadHeld + 2 * kP); }
    std::int8_t stick_x() const { return mem.s8(s0::kPadStickX + kP); }
    std::int8_t stick_y() const { return mem.s8(s0::kPadStickY + kP); }
};

TEST_F(Section29ComputerTurn, StepsTowardItsTargetAtItsInterval) {
    player(kP).target_panel = 14;  // column 2, row 2
    player(kP).step_timer = 0;
    think(26);  // column 2, row 4: two rows below
    EXPECT_EQ(stick_y(), -70);
    EXPECT_EQ(stick_x(), 0);
    EXPECT_EQ(held(), kOtherButtons);
    EXPECT_EQ(player(kP).step_timer, 40);
    EXPECT_EQ(player(kP).check_flag, 1);
    EXPECT_EQ(player(kP).target_panel, 14);
    // A move under way: the look waits, the timer counts.
    mem.set_s16(s29::cursor_step_address(kP), 30);
    think(26);
    EXPECT_EQ(player(kP).step_timer, 39);
    EXPECT_EQ(stick_y(), 0);
    EXPECT_EQ(player(kP).check_flag, 1);
    // With the option word set the interval is 20.
    mem.set_s32(kOption, 3);
    player(kP).step_timer = 0;
    think(26);
    EXPECT_EQ(player(kP).step_timer, 20);
}

TEST_F(Section29ComputerTurn, ANewTargetWhenTheOldOneMoves) {
    player(kP).target_panel = 14;
    panel(14).state = s29::kPanelTurning;
    panel(25).value = 9;
    think(0);
    EXPECT_EQ(player(kP).target_panel, 25);
    EXPECT_EQ(player(kP).target_level, 9);
    // 25 is column 1, row 4 from column 0, row 0: rows first.
    EXPECT_EQ(stick_y(), 70);
}

TEST_F(Section29ComputerTurn, ThrowsAtAPenaltyOnlyWhenNotCareful) {
    for (const std::int32_t option : {0, 1}) {
        mem.set_s32(kOption, option);
        mem.set_u16(s0::kPadHeld + 2 * kP, kOtherButtons);
        panel(9).value = -4;
        panel(17).value = 9;
        player(kP).target_panel = 9;
        player(kP).check_flag = 1;
        player(kP).step_timer = 12;
        mem.set_s16(s29::cursor_step_address(kP), 0);
        think(9);
        if (option == 1) {
            EXPECT_EQ(held(), kOtherButtons);
            // Nothing worth it: the next step at once (20 frames with the option word set), toward
            // the penalty it stands on.
            EXPECT_EQ(player(kP).step_timer, 20);
            EXPECT_EQ(player(kP).target_panel, 9);
        } else {
            EXPECT_EQ(held(), 0x4000 | kOtherButtons);
            EXPECT_EQ(player(kP).target_panel, 17);
            EXPECT_EQ(player(kP).step_timer, 11);
        }
        EXPECT_EQ(player(kP).check_flag, option == 1 ? 1 : 0) << option;
    }
}

}  // namespace computer_test
