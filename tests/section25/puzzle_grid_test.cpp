// The grid operations: finding a value's cell, a cell's four neighbours, which tiles can slide and
// what a slide leaves in the grid, the slide state and the slide-sound countdown.
#include "game/section25/puzzle_grid.h"
#include "game/section25/race_lifecycle.h"

#include "game/section25/addresses.h"
#include "section25_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace puzzle_grid_test {

using namespace game::section25;
using section25_test::Grid;
using section25_test::Section25Test;

constexpr std::uint32_t kColumnOut = 0x80600000;
constexpr std::uint32_t kRowOut = 0x80600010;
constexpr std::uint32_t kNeighboursOut = 0x80600020;

// Every inner cell distinct: the hole at (2, 1), tile 5 in the corner (3, 3).
const Grid kMixed = {
    {-1, -1, -1, -1, -1}, {-1, 4, 8, 1, -1}, {-1, 0, 6, 2, -1}, {-1, 3, 7, 5, -1}, {-1, -1, -1, -1, -1}};
// The hole in the middle.
const Grid kHoleInMiddle = {
    {-1, -1, -1, -1, -1}, {-1, 0, 1, 2, -1}, {-1, 3, 8, 4, -1}, {-1, 5, 6, 7, -1}, {-1, -1, -1, -1, -1}};

class PuzzleGrid : public Section25Test {
protected:
    std::array<std::int32_t, 2> find(std::int32_t value) {
        mem.set_u16(kColumnOut, 0x7777);
        mem.set_u16(kRowOut, 0x7777);
        call(velm_s25_find_cell, {player_address(1), kColumnOut, kRowOut, static_cast<std::uint32_t>(value)});
        return {mem.s16(kColumnOut), mem.s16(kRowOut)};
    }
    std::array<std::int16_t, 4> neighbours(std::int32_t value) {
        call(velm_s25_cell_neighbours, {player_address(1), kNeighboursOut, static_cast<std::uint32_t>(value)});
        return {mem.s16(kNeighboursOut), mem.s16(kNeighboursOut + 2), mem.s16(kNeighboursOut + 4),
                mem.s16(kNeighboursOut + 6)};
    }
};

struct FindCase {
    std::int32_t value;
    std::array<std::int32_t, 2> cell;
};

TEST_F(PuzzleGrid, FindsTheFirstCellHoldingAValueRowByRowAndFiveFiveForAMissingOne) {
    plant_grid(1, kMixed);
    const FindCase cases[] = {
        {8, {2, 1}},
        {5, {3, 3}},
        {0, {1, 2}},
        {2, {3, 2}},
        {3, {1, 3}},
        // The border's -1 is found first at the top left corner.
        {-1, {0, 0}},
        {9, {5, 5}},
        // The value is taken as a halfword: 0x10008 is 8.
        {0x10008, {2, 1}},
    };
    for (const FindCase& c : cases) {
        EXPECT_EQ(find(c.value), c.cell) << "value " << c.value;
    }
}

TEST_F(PuzzleGrid, ListsTheNeighboursAboveBelowLeftAndRight) {
    plant_grid(1,
               {{-1, -1, -1, -1, -1}, {-1, 8, 4, 1, -1}, {-1, 0, 6, 2, -1}, {-1, 3, 7, 5, -1}, {-1, -1, -1, -1, -1}});
    EXPECT_EQ(neighbours(8), (std::array<std::int16_t, 4>{-1, 0, -1, 4}));
    EXPECT_EQ(neighbours(6), (std::array<std::int16_t, 4>{4, 7, 0, 2}));
    EXPECT_EQ(neighbours(5), (std::array<std::int16_t, 4>{2, -1, 7, -1}));
}

TEST_F(PuzzleGrid, OnlyTheTilesBesideTheHoleCanSlide) {
    plant_grid(1, solved());
    for (std::int16_t tile = 0; tile <= kHole; ++tile) {
        const bool expected = tile == 5 || tile == 7;
        EXPECT_EQ(call(velm_s25_tile_can_slide, {player_address(1), static_cast<std::uint32_t>(tile)}).v0(),
                  expected ? 1u : 0u)
            << "tile " << tile;
    }
}

struct SlideCase {
    const char* name;
    Grid before;
    std::int16_t tile;
    Grid after;
    std::array<std::int16_t, 3> slide;  // distance left, step along the columns, along the rows
};

TEST_F(PuzzleGrid, ASlideMovesTheTileIntoTheHoleAndStartsItsSlide) {
    const SlideCase cases[] = {
        {"tile 5 of a solved grid, hole below it",
         solved(),
         5,
         {{-1, -1, -1, -1, -1}, {-1, 0, 1, 2, -1}, {-1, 3, 4, 8, -1}, {-1, 6, 7, 5, -1}, {-1, -1, -1, -1, -1}},
         {50, 0, -10}},
        {"up",
         kHoleInMiddle,
         6,
         {{-1, -1, -1, -1, -1}, {-1, 0, 1, 2, -1}, {-1, 3, 6, 4, -1}, {-1, 5, 8, 7, -1}, {-1, -1, -1, -1, -1}},
         {-50, 0, 10}},
        {"down",
         kHoleInMiddle,
         1,
         {{-1, -1, -1, -1, -1}, {-1, 0, 8, 2, -1}, {-1, 3, 1, 4, -1}, {-1, 5, 6, 7, -1}, {-1, -1, -1, -1, -1}},
         {50, 0, -10}},
        {"left",
         kHoleInMiddle,
         4,
         {{-1, -1, -1, -1, -1}, {-1, 0, 1, 2, -1}, {-1, 3, 4, 8, -1}, {-1, 5, 6, 7, -1}, {-1, -1, -1, -1, -1}},
         {50, -10, 0}},
        {"right",
         kHoleInMiddle,
         3,
         {{-1, -1, -1, -1, -1}, {-1, 0, 1, 2, -1}, {-1, 8, 3, 4, -1}, {-1, 5, 6, 7, -1}, {-1, -1, -1, -1, -1}},
         {-50, 10, 0}},
    };
    mem.set_s32(kPhase, kPhasePlay);
    for (const SlideCase& c : cases) {
        plant_grid(2, c.before);
        record(2).slide_step_x = 33;
        record(2).slide_step_y = 44;
        record(2).last_moved = 7;
        call(velm_s25_slide_tile, {player_address(2), static_cast<std::uint32_t>(c.tile), 10});
        EXPECT_EQ(grid(2), c.after) << c.name;
        EXPECT_EQ(record(2).last_moved, c.tile) << c.name;
        EXPECT_EQ((std::array<std::int16_t, 3>{record(2).slide_left, record(2).slide_step_x, record(2).slide_step_y}),
                  c.slide)
            << c.name;
    }
}

struct SoundCase {
    std::int32_t phase;
    std::int32_t player;
    std::int16_t before;
    std::int16_t after;
};

TEST_F(PuzzleGrid, OnlyPlayerZerosScrambleSlidesSetTheSlideSoundCountdown) {
    const SoundCase cases[] = {
        {kPhaseScramble, 0, 0, 4},
        {kPhaseScramble, 0, 2, 4},
        {kPhaseScramble, 1, 0, 0},
        {kPhaseScramble, 3, 3, 3},
        {1, 2, 0, 5},
        {kPhasePlay, 0, 0, 5},
        {kPhasePlay, 3, 2, 5},
        {kPhaseResult, 1, 0, 5},
    };
    for (const SoundCase& c : cases) {
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            call(velm_s25_player_init, {static_cast<std::uint32_t>(n), 0});
        }
        mem.set_s32(kPhase, c.phase);
        record(c.player).slide_sound = c.before;
        call(velm_s25_slide_tile, {player_address(c.player), 5, 10});
        EXPECT_EQ(record(c.player).slide_sound, c.after) << "phase " << c.phase << " player " << c.player;
    }
}

}  // namespace puzzle_grid_test
