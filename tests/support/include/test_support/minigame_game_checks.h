#pragma once
// What every minigame section checks of its whole games (test_support/minigame_run.h): the phases
// as runs of ticks, and that two runs of one game from one seed end alike.

#include "test_support/minigame_run.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace test_support {

// The minigame choice's game mode, which a minigame's leave with a mode byte of 0 hands the game
// to, and the argument 3 it leaves in that mode's byte.
constexpr std::uint32_t kMinigameChoiceMode = 37;
constexpr std::uint8_t kMinigameChoiceByte = 3;

// Phases as runs of (phase, ticks), in the order they came.
using PhaseRuns = std::vector<std::pair<std::int32_t, int>>;
PhaseRuns phase_runs(const std::vector<std::int32_t>& phases);

// A game with a second frame drawn after each update tick of `redraw_after`: every such frame
// wrote no game state anew (fatal where a frame was not drawn).
void expect_no_redraw_changes(const MinigameGame& game, const std::vector<std::size_t>& redraw_after);

// A game that handed the game back to the minigame choice with its argument.
void expect_back_on_the_choice(const MinigameGame& game);

// Two runs of one game from one seed, the second with its second frames after the update ticks of
// `redraw_after`: the first handed the game back, and its overlays came in through the kernel's
// copies; neither met a function not translated yet; both took the same ticks, random draws and
// phases; no second frame wrote game state anew. The first two are fatal.
void expect_the_same_game(const MinigameGame& first, const MinigameGame& second,
                          const std::vector<std::size_t>& redraw_after);

}  // namespace test_support
