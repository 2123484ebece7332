// The button step of play: what A and B do for humans and computers, when the step does nothing,
// the sound of a slide, and the computer's A: cleared while its cursor glides, pressed where the
// wandering computer rests, and only on its stack's top for the replaying one.
#include "game/section25/puzzle_buttons.h"

#include "game/section00/addresses.h"
#include "game/section25/addresses.h"
#include "game/section25/race_lifecycle.h"
#include "osemu/os_records.h"
#include "section25_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace puzzle_buttons_test {

using namespace game::section25;
namespace s0 = game::section00;
using section25_test::Grid;
using section25_test::Section25Test;

constexpr std::uint16_t kA = osemu::kContButtonA;
constexpr std::uint16_t kB = osemu::kContButtonB;
constexpr std::int32_t kNone = -1;
constexpr std::int32_t kPlayer = 2;

const Grid kHoleInMiddle = {
    {-1, -1, -1, -1, -1}, {-1, 0, 1, 2, -1}, {-1, 3, 8, 4, -1}, {-1, 5, 6, 7, -1}, {-1, -1, -1, -1, -1}};
const Grid kOneSlidDown = {
    {-1, -1, -1, -1, -1}, {-1, 0, 8, 2, -1}, {-1, 3, 1, 4, -1}, {-1, 5, 6, 7, -1}, {-1, -1, -1, -1, -1}};

class PlayerButtons : public Section25Test {
protected:
    PlayerButtons() {
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            call(velm_s25_player_init, {static_cast<std::uint32_t>(n), 0});
        }
        mem.set_s32(kPhase, kPhasePlay);
        plant_grid(kPlayer, kHoleInMiddle);
        clear_effect();
    }
    // The other controllers hold everything, so a read of the wrong one shows.
    void hold(std::uint16_t buttons) const {
        for (std::uint32_t n = 0; n < kPlayerCount; ++n) {
            mem.set_u16(s0::kPadHeld + 2 * n, n == kPlayer ? buttons : 0xFFFF);
        }
    }
    std::uint16_t held() const { return mem.u16(s0::kPadHeld + 2 * kPlayer); }
    void cursor_on(std::int16_t column, std::int16_t row) const {
        record(kPlayer).cursor_column = column;
        record(kPlayer).cursor_row = row;
    }
    void press() { call(velm_s25_player_buttons, {kPlayer, player_address(kPlayer)}); }
};

struct ButtonCase {
    const char* name;
    std::uint16_t buttons;
    std::int16_t column;
    std::int16_t row;
    std::int16_t last_moved;
    bool slides;  // tile 1 slides down into the middle
    bool sound;   // effect 225
    std::int16_t a_flag;
};

TEST_F(PlayerButtons, AHumansAAndBDoWhatTheirRowSays) {
    const ButtonCase cases[] = {
        {"A on a tile beside the hole", kA, 2, 1, 6, true, true, 1},
        {"A on a tile away from the hole", kA, 1, 1, 6, false, false, 1},
        {"A on the hole", kA, 2, 2, 6, false, false, 1},
        {"A and B: only A", kA | kB, 1, 1, 1, false, false, 1},
        {"B slides the last moved tile", kB, 1, 1, 1, true, false, 0},
        {"B with a last moved tile away from the hole", kB, 1, 1, 0, false, false, 0},
        {"nothing held", 0, 2, 1, 1, false, false, 0},
    };
    for (const ButtonCase& c : cases) {
        plant_grid(kPlayer, kHoleInMiddle);
        record(kPlayer).slide_left = 0;
        record(kPlayer).a_flag = 0;
        record(kPlayer).last_moved = c.last_moved;
        cursor_on(c.column, c.row);
        clear_effect();
        hold(c.buttons);
        press();
        EXPECT_EQ(grid(kPlayer), c.slides ? kOneSlidDown : kHoleInMiddle) << c.name;
        EXPECT_EQ(record(kPlayer).slide_left, c.slides ? 50 : 0) << c.name;
        EXPECT_EQ(record(kPlayer).last_moved, c.slides ? 1 : c.last_moved) << c.name;
        EXPECT_EQ(last_effect(), c.sound ? 225 : kNone) << c.name;
        EXPECT_EQ(record(kPlayer).a_flag, c.a_flag) << c.name;
    }
}

TEST_F(PlayerButtons, NothingHappensOutsidePlayWhileATileSlidesOrOnceSolved) {
    struct Blocked {
        const char* name;
        std::int32_t phase;
        std::int16_t slide_left;
        std::int16_t solved;
    };
    for (const Blocked& b : {Blocked{"opening", kPhaseScramble, 0, 0}, Blocked{"results", kPhaseResult, 0, 0},
                             Blocked{"sliding", kPhasePlay, -20, 0}, Blocked{"solved", kPhasePlay, 0, 1}}) {
        mem.set_s32(kPhase, b.phase);
        record(kPlayer).slide_left = b.slide_left;
        record(kPlayer).solved = b.solved;
        record(kPlayer).last_moved = 1;
        cursor_on(2, 1);
        for (const std::uint16_t buttons : {kA, kB}) {
            hold(buttons);
            press();
            EXPECT_EQ(grid(kPlayer), kHoleInMiddle) << b.name;
            EXPECT_EQ(record(kPlayer).a_flag, 0) << b.name;
        }
    }
}

TEST_F(PlayerButtons, AHeldBSlidesTheLastTileBackAndForth) {
    record(kPlayer).last_moved = 1;
    hold(kB);
    press();
    EXPECT_EQ(grid(kPlayer), kOneSlidDown);
    record(kPlayer).slide_left = 0;
    press();
    EXPECT_EQ(grid(kPlayer), kHoleInMiddle);
    EXPECT_EQ(record(kPlayer).last_moved, 1);
}

struct ComputerCase {
    const char* name;
    std::int16_t replays;
    std::int16_t travel;
    std::uint16_t held_before;
    std::int16_t depth;
    std::int16_t top;  // the stack's top entry
    std::int16_t column;
    std::int16_t row;
    std::uint16_t held_after;
    std::int16_t depth_after;
    bool slides;
};

TEST_F(PlayerButtons, AComputerPressesAThroughItsButtonWord) {
    const ComputerCase cases[] = {
        {"wandering, at rest", 0, 0, 0, 0, 0, 2, 1, kA, 0, true},
        {"wandering, gliding: A cleared", 0, 20, kA | kB, 0, 0, 2, 1, kB, 0, false},
        {"replaying, gliding", 1, -10, kA, 1, 1, 2, 1, 0, 1, false},
        {"replaying, off its top: the word as it was", 1, 0, 0, 2, 1, 1, 1, 0, 2, false},
        {"replaying, off its top with A held on the pad", 1, 0, kA, 2, 4, 2, 1, kA, 2, true},
        {"replaying, on its top: popped", 1, 0, 0, 2, 1, 2, 1, kA, 1, true},
        {"replaying, empty stack on tile 0", 1, 0, 0, 0, 7, 1, 1, kA, 0, false},
        {"replaying, depth past the room", 1, 0, 0, kMoveStackRoom + 1, 7, 1, 1, kA, kMoveStackRoom + 1, false},
        {"wandering B", 0, 20, kB, 0, 0, 2, 1, kB, 0, false},
    };
    record(kPlayer).computer = 1;
    for (const ComputerCase& c : cases) {
        plant_grid(kPlayer, kHoleInMiddle);
        record(kPlayer).slide_left = 0;
        record(kPlayer).last_moved = 1;
        record(kPlayer).replays = c.replays;
        record(kPlayer).cursor_travel = c.travel;
        record(kPlayer).stack_depth = c.depth;
        record(kPlayer).stack_entry(0) = 3;
        if (c.depth > 0 && c.depth <= kMoveStackRoom) {
            record(kPlayer).stack_entry(c.depth - 1) = c.top;
        }
        cursor_on(c.column, c.row);
        hold(c.held_before);
        press();
        EXPECT_EQ(held(), c.held_after) << c.name;
        EXPECT_EQ(record(kPlayer).stack_depth, c.depth_after) << c.name;
        EXPECT_EQ(grid(kPlayer), c.slides ? kOneSlidDown : kHoleInMiddle) << c.name;
        for (std::uint32_t n = 0; n < kPlayerCount; ++n) {
            if (n != kPlayer) {
                EXPECT_EQ(mem.u16(s0::kPadHeld + 2 * n), 0xFFFF) << c.name;
            }
        }
    }
}

}  // namespace puzzle_buttons_test
