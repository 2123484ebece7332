// The scramble steps and the computer players' aim: the first move from a solved grid, steps that
// must not draw, the common scramble keeping the four grids alike, the bounded misses, the random
// legal move, and the cursor direction towards each kind of computer's target.
#include "game/section25/puzzle_scramble.h"

#include "game/section25/addresses.h"
#include "game/section25/race_lifecycle.h"
#include "section25_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace puzzle_scramble_test {

using namespace game::section25;
using section25_test::Grid;
using section25_test::Section25Test;
using test_support::ReferenceRandom;

constexpr std::uint16_t kSeeds[] = {0x3A7D, 0x0001, 0x8000, 0xC0DE, 0x5A5A};

// A damaged grid without a hole: no tile can ever slide.
const Grid kNoHole = {
    {-1, -1, -1, -1, -1}, {-1, 0, 1, 2, -1}, {-1, 3, 4, 5, -1}, {-1, 6, 7, 7, -1}, {-1, -1, -1, -1, -1}};
const Grid kHoleInMiddle = {
    {-1, -1, -1, -1, -1}, {-1, 0, 1, 2, -1}, {-1, 3, 8, 4, -1}, {-1, 5, 6, 7, -1}, {-1, -1, -1, -1, -1}};

class PuzzleScramble : public Section25Test {
protected:
    void set_up_players(std::int32_t level) {
        mem.set_s32(game_state::kLevel, level);
        mem.set_s32(kPhase, kPhaseScramble);
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            call(velm_s25_player_init, {static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n)});
        }
    }
    std::vector<std::int16_t> stack(std::int32_t n) const {
        std::vector<std::int16_t> entries;
        for (std::int32_t k = 0; k < record(n).stack_depth; ++k) {
            entries.push_back(record(n).stack_entry(k));
        }
        return entries;
    }
    // Slides the stack's tiles back from the top on a copy of the grid: a scramble of legal moves
    // comes back to the solved grid.
    static Grid undone(Grid rows, const std::vector<std::int16_t>& moves) {
        for (auto move = moves.rbegin(); move != moves.rend(); ++move) {
            for (auto& row : rows) {
                for (auto& cell : row) {
                    cell = cell == *move ? std::int16_t{-2} : cell == kHole ? *move : cell;
                }
            }
            for (auto& row : rows) {
                for (auto& cell : row) {
                    cell = cell == -2 ? kHole : cell;
                }
            }
        }
        return rows;
    }
    std::int16_t direction() {
        return static_cast<std::int16_t>(call(velm_s25_computer_direction, {player_address(3)}).v0());
    }
};

TEST_F(PuzzleScramble, TheFirstMoveFromTheSolvedGridIsAlwaysTileFive) {
    for (const std::uint16_t seed : kSeeds) {
        set_up_players(1);
        set_random(seed);
        call(velm_s25_scramble_one, {player_address(2)});
        EXPECT_EQ(record(2).cell(3, 3), 5) << seed;
        EXPECT_EQ(record(2).cell(3, 2), kHole) << seed;
        EXPECT_EQ(stack(2), std::vector<std::int16_t>{5}) << seed;
        EXPECT_EQ(grid(1), solved());

        set_up_players(0);
        set_random(seed);
        call(velm_s25_scramble_all, {0});
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            EXPECT_EQ(stack(n), std::vector<std::int16_t>{5}) << seed << " player " << n;
            EXPECT_EQ(record(n).cell(3, 2), kHole) << seed << " player " << n;
        }
    }
}

TEST_F(PuzzleScramble, StepsThatMayNotMoveChangeNothingAndDrawNothing) {
    set_up_players(0);
    set_random(kSeed);
    record(1).slide_left = 30;
    call(velm_s25_scramble_one, {player_address(1)});
    for (const std::uint32_t caller : {1u, 2u, 3u, 0x10001u}) {
        call(velm_s25_scramble_all, {caller});
    }
    record(0).slide_left = -20;
    call(velm_s25_scramble_all, {0});
    EXPECT_EQ(random_state(), kSeed);
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        EXPECT_EQ(grid(n), solved()) << n;
        EXPECT_EQ(record(n).stack_depth, 0) << n;
    }
}

TEST_F(PuzzleScramble, TheCommonScrambleKeepsTheFourGridsAlikeAndRecordsLegalMoves) {
    set_up_players(0);
    for (int step = 0; step < 9; ++step) {
        call(velm_s25_scramble_all, {0});
        for (std::int32_t n = 0; n < kPlayerCount; ++n) {
            record(n).slide_left = 0;
        }
    }
    const std::vector<std::int16_t> moves = stack(0);
    ASSERT_EQ(moves.size(), 9u);
    for (std::int32_t n = 1; n < kPlayerCount; ++n) {
        EXPECT_EQ(grid(n), grid(0)) << n;
        EXPECT_EQ(stack(n), moves) << n;
        EXPECT_EQ(record(n).last_moved, moves.back()) << n;
    }
    for (std::size_t k = 1; k < moves.size(); ++k) {
        EXPECT_NE(moves[k], moves[k - 1]) << "a move never takes the last one back";
    }
    EXPECT_EQ(undone(grid(0), moves), solved());
}

TEST_F(PuzzleScramble, AStepGivesUpAtTheThousandAndSecondMiss) {
    // Draws of the last moved tile (7) are drawn again and not counted.
    const auto draws_for = [](std::uint16_t seed) {
        ReferenceRandom reference{seed};
        for (int misses = 0; misses < 1002;) {
            misses += reference.below(8) != 7 ? 1 : 0;
        }
        return reference.state;
    };
    lockstep.reset();
    set_up_players(1);
    plant_grid(1, kNoHole);
    set_random(kSeed);
    call(velm_s25_scramble_one, {player_address(1)});
    EXPECT_EQ(random_state(), draws_for(kSeed));
    EXPECT_EQ(grid(1), kNoHole);
    EXPECT_EQ(record(1).stack_depth, 0);

    set_up_players(0);
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        plant_grid(n, kNoHole);
    }
    set_random(0xC0DE);
    call(velm_s25_scramble_all, {0});
    EXPECT_EQ(random_state(), draws_for(0xC0DE));
    EXPECT_EQ(record(2).stack_depth, 0);
}

TEST_F(PuzzleScramble, AFullMoveStackTakesNoFurtherEntry) {
    set_up_players(1);
    record(0).stack_depth = kMoveStackRoom;
    call(velm_s25_scramble_one, {player_address(0)});
    EXPECT_EQ(record(0).cell(3, 3), 5);
    EXPECT_EQ(record(0).stack_depth, kMoveStackRoom);
    // The slide-sound countdown lies where a 101st entry would.
    EXPECT_EQ(record(0).slide_sound, 4);
}

struct RandomMoveCase {
    const char* name;
    Grid grid;
    std::int16_t last_moved;
    std::vector<std::int16_t> candidates;  // the hole's tile neighbours, above, below, left, right
};

TEST_F(PuzzleScramble, TheRandomMoveIsATileBesideTheHoleOtherThanTheLastMoved) {
    const RandomMoveCase cases[] = {
        {"hole in the middle", kHoleInMiddle, 4, {1, 6, 3, 4}},
        {"hole in a corner", solved(), 7, {5, 7}},
        {"hole on an edge",
         {{-1, -1, -1, -1, -1}, {-1, 0, 8, 2, -1}, {-1, 3, 1, 4, -1}, {-1, 5, 6, 7, -1}, {-1, -1, -1, -1, -1}},
         0,
         {1, 0, 2}},
    };
    for (const RandomMoveCase& c : cases) {
        for (const std::uint16_t seed : kSeeds) {
            plant_grid(2, c.grid);
            record(2).last_moved = c.last_moved;
            set_random(seed);
            ReferenceRandom reference{seed};
            std::int16_t pick = c.last_moved;
            while (pick == c.last_moved) {
                pick = c.candidates[static_cast<std::size_t>(
                    reference.below(static_cast<std::int32_t>(c.candidates.size())))];
            }
            EXPECT_EQ(static_cast<std::int16_t>(call(velm_s25_random_move_tile, {player_address(2)}).v0()), pick)
                << c.name << " seed " << seed;
            EXPECT_EQ(random_state(), reference.state) << c.name << " seed " << seed;
        }
    }
}

TEST_F(PuzzleScramble, TheRandomMoveGivesUpOnAHoleWhoseOnlyTileIsTheLastMoved) {
    // Damaged: the hole's one tile neighbour is the last moved tile, so every draw repeats.
    plant_grid(2,
               {{-1, -1, -1, -1, -1}, {-1, 8, 3, 2, -1}, {-1, -1, 4, 5, -1}, {-1, 6, 7, 1, -1}, {-1, -1, -1, -1, -1}});
    record(2).last_moved = 3;
    ReferenceRandom reference{kSeed};
    for (int draw = 0; draw < 1002; ++draw) {
        reference.below(1);
    }
    EXPECT_EQ(call(velm_s25_random_move_tile, {player_address(2)}).s_v0(), 3);
    EXPECT_EQ(random_state(), reference.state);
}

struct DirectionCase {
    const char* name;
    std::int16_t column;
    std::int16_t row;
    std::int16_t target;  // the tile at the top of the replaying computer's stack
    std::int16_t direction;
};

TEST_F(PuzzleScramble, TheReplayingComputerStepsTowardsItsStackTopColumnFirst) {
    // Tile t lies at column t % 3 + 1, row t / 3 + 1 of the solved grid.
    const DirectionCase cases[] = {
        {"a tie favours the column", 1, 1, 8, 3}, {"a tie to the left", 3, 3, 0, 2}, {"rows farther: down", 2, 1, 8, 1},
        {"rows farther: up", 2, 3, 0, 0},         {"column only", 3, 2, 3, 2},       {"row only", 1, 3, 0, 0},
        {"on the target", 2, 2, 4, kOnTarget},
    };
    plant_grid(3, solved());
    record(3).replays = 1;
    for (const DirectionCase& c : cases) {
        record(3).cursor_column = c.column;
        record(3).cursor_row = c.row;
        record(3).stack_depth = 3;
        record(3).stack_entry(0) = 7;
        record(3).stack_entry(1) = 6;
        record(3).stack_entry(2) = c.target;
        EXPECT_EQ(direction(), c.direction) << c.name;
        EXPECT_EQ(record(3).stack_depth, 3) << c.name;
    }
}

TEST_F(PuzzleScramble, AReplayingComputerWithoutAStackEntryAimsAtTileZero) {
    plant_grid(3, kHoleInMiddle);
    record(3).replays = 1;
    record(3).cursor_column = 3;
    record(3).cursor_row = 2;
    for (const std::int16_t depth : {std::int16_t{0}, std::int16_t{-4}, std::int16_t{kMoveStackRoom + 1}}) {
        record(3).stack_entry(0) = 7;
        record(3).stack_depth = depth;
        EXPECT_EQ(direction(), 2) << "depth " << depth;
        record(3).cursor_column = 1;
        record(3).cursor_row = 2;
        EXPECT_EQ(direction(), 0) << "depth " << depth;
        record(3).cursor_column = 3;
        record(3).cursor_row = 2;
    }
}

TEST_F(PuzzleScramble, AWanderingComputerFirstAimsAtTheLastMovedTileThenAtRandomMoves) {
    plant_grid(3, kHoleInMiddle);
    record(3).replays = 0;
    record(3).first_target_taken = 0;
    record(3).last_moved = 2;
    record(3).cursor_column = 1;
    record(3).cursor_row = 3;
    EXPECT_EQ(direction(), 3);
    EXPECT_EQ(record(3).first_target_taken, 1);
    EXPECT_EQ(random_state(), kSeed);

    // Later decisions take a random legal move: from the middle's left the target's direction
    // tells which tile was drawn.
    record(3).cursor_column = 2;
    record(3).cursor_row = 2;
    ReferenceRandom reference{kSeed};
    const std::int16_t candidates[] = {1, 6, 3, 4};
    std::int16_t pick = 2;
    while (pick == 2) {
        pick = candidates[reference.below(4)];
    }
    const std::int16_t expected = pick == 1 ? 0 : pick == 6 ? 1 : pick == 3 ? 2 : 3;
    EXPECT_EQ(direction(), expected);
    EXPECT_EQ(random_state(), reference.state);
}

}  // namespace puzzle_scramble_test
