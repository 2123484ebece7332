// Section 27's computer players under the lockstep stand-in: the direction toward the panel with
// the next number, the press on it with the wait after it, the one decision in five that goes
// another way, drawn from the game's generator as its documented step gives it.
#include "game/section27/computer.h"
#include "game/section00/addresses.h"
#include "game/section00/controller_tables.h"
#include "game/section00/progress_record.h"
#include "game/section00/random_angles.h"
#include "osemu/os_records.h"
#include "section27_fixture.h"
#include "test_support/reference_random.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace computer_test {

using namespace section27_test;
namespace s0 = game::section00;

using test_support::ReferenceRandom;

struct DirectionCase {
    std::int16_t target;
    std::int16_t current;
    std::uint32_t code;
};

class Section27Direction : public Section27Test, public ::testing::WithParamInterface<DirectionCase> {};

TEST_P(Section27Direction, WorksOffTheFartherDistanceFirst) {
    const DirectionCase& c = GetParam();
    EXPECT_EQ(
        run(velm_s27_cpu_direction, {static_cast<std::uint32_t>(c.target), static_cast<std::uint32_t>(c.current)}),
        c.code);
}

// Columns i mod 3, rows i div 3: code 0 a row up, 1 down, 2 a column left, 3 right, 4 there.
INSTANTIATE_TEST_SUITE_P(Cases, Section27Direction,
                         ::testing::Values(DirectionCase{4, 0, 3}, DirectionCase{0, 4, 2}, DirectionCase{5, 5, 4},
                                           DirectionCase{9, 0, 0}, DirectionCase{7, 1, 0}, DirectionCase{2, 8, 1},
                                           DirectionCase{3, 2, 2}, DirectionCase{9, 4, 0}));

class Section27Computer : public Section27Test {
protected:
    static constexpr std::uint32_t kP = 2;
    static constexpr std::uint16_t kOtherButtons =
        osemu::kContButtonUp | osemu::kContButtonL | osemu::kContButtonCRight;
    // The player's panels carry the numbers in this order.
    static constexpr std::array<std::int16_t, 9> kNumbers{5, 2, 7, 0, 8, 3, 1, 6, 4};

    Section27Computer() {
        for (std::uint32_t i = 0; i < 9; ++i) {
            panel(kP, i).number = kNumbers[i];
            panel(kP - 1, i).number = static_cast<std::int16_t>(8 - i);
        }
        mem.set_u16(s0::kPadHeld + 2 * kP, 0x8000 | 0x4000 | kOtherButtons);
        mem.set_s8(s0::kPadStickX + kP, 33);
        mem.set_s8(s0::kPadStickY + kP, -33);
        mem.set_s32(s0::velm_game_state::kMinigameOptionB, 0);
    }
    void think(std::int16_t under_cursor) {
        run(velm_s27_mini_801C3E0C, {kP, static_cast<std::uint32_t>(under_cursor)});
    }
    std::uint16_t held() const { return mem.u16(s0::kPadHeld + 2 * kP); }
    std::int8_t stick_x() const { return mem.s8(s0::kPadStickX + kP); }
    std::int8_t stick_y() const { return mem.s8(s0::kPadStickY + kP); }
    void seed(std::uint16_t state) const { mem.set_u16(s0::kRandomState, state); }
    std::uint16_t random_state() const { return mem.u16(s0::kRandomState); }
};

TEST_F(Section27Computer, WaitingOnlyCountsDownWithTheControllerAtRest) {
    player(kP).wait_timer = 3;
    seed(0x1111);
    think(0);
    EXPECT_EQ(player(kP).wait_timer, 2);
    EXPECT_EQ(held(), kOtherButtons);
    EXPECT_EQ(stick_x(), 0);
    EXPECT_EQ(stick_y(), 0);
    EXPECT_EQ(random_state(), 0x1111);
}

TEST_F(Section27Computer, PressesBOnTheNumberToFindAndWaits) {
    for (const std::int32_t option : {0, 1}) {
        mem.set_s32(s0::velm_game_state::kMinigameOptionB, option);
        mem.set_u16(s0::kPadHeld + 2 * kP, 0x8000 | kOtherButtons);
        player(kP).panels_won = 3;
        player(kP).wait_timer = 0;
        seed(0xBEEF);
        think(5);  // panel 5 carries number 3
        ReferenceRandom expected{0xBEEF};
        const std::int32_t wait = option != 0 ? expected.below(2) + 3 : expected.below(4) + 20;
        EXPECT_EQ(held(), 0x4000 | kOtherButtons) << option;
        EXPECT_EQ(player(kP).wait_timer, wait) << option;
        EXPECT_EQ(random_state(), expected.state) << option;
        EXPECT_EQ(stick_x(), 0);
        EXPECT_EQ(stick_y(), 0);
    }
}

// A seed whose first draw below 5 is not 0: the computer pushes the proper way.
TEST_F(Section27Computer, WalksTowardTheNextNumber) {
    player(kP).panels_won = 7;  // on panel 2, column 2 row 0
    ReferenceRandom probe{0x9000};
    ASSERT_NE(probe.below(5), 0);
    seed(0x9000);
    think(6);  // column 0 row 2: the row is as far as the column, so the column comes first
    EXPECT_EQ(stick_x(), 70);
    EXPECT_EQ(stick_y(), 0);
    EXPECT_EQ(held() & osemu::kContButtonB, 0);
    EXPECT_EQ(random_state(), probe.state);
}

// A first draw of 0 below 5 sends it another way, drawn below 4 until it differs from the
// proper direction.
TEST_F(Section27Computer, OneDecisionInFiveGoesAnotherWay) {
    std::uint16_t start = 0;
    std::int32_t deviation = -1;
    ReferenceRandom expected{0};
    for (std::uint32_t s = 1; s < 0x10000 && deviation < 0; ++s) {
        ReferenceRandom probe{static_cast<std::uint16_t>(s)};
        if (probe.below(5) != 0) {
            continue;
        }
        // The proper direction from panel 0 toward number 7 on panel 2 is 3 (a column right).
        std::int32_t drawn = probe.below(4);
        bool redrawn = false;
        while (drawn == 3) {
            drawn = probe.below(4);
            redrawn = true;
        }
        if (redrawn) {
            start = static_cast<std::uint16_t>(s);
            deviation = drawn;
            expected = probe;
        }
    }
    ASSERT_GE(deviation, 0);
    player(kP).panels_won = 7;
    seed(start);
    think(3);
    constexpr std::array<std::int8_t, 4> kStickX{0, 0, -70, 70};
    constexpr std::array<std::int8_t, 4> kStickY{70, -70, 0, 0};
    EXPECT_EQ(stick_x(), kStickX[static_cast<std::size_t>(deviation)]);
    EXPECT_EQ(stick_y(), kStickY[static_cast<std::size_t>(deviation)]);
    EXPECT_EQ(random_state(), expected.state);
}

// With all nine won no panel carries the next number: the target lies past the grid, the
// computer pushes toward it and never presses.
TEST_F(Section27Computer, WithNinePanelsWonItNeverPresses) {
    player(kP).panels_won = 9;
    for (std::uint16_t frame = 0; frame < 12; ++frame) {
        seed(static_cast<std::uint16_t>(0x2345 + 977 * frame));
        think(static_cast<std::int16_t>(frame % 9));
        EXPECT_EQ(held() & osemu::kContButtonB, 0) << frame;
        EXPECT_EQ(player(kP).wait_timer, 0) << frame;
    }
}

}  // namespace computer_test
