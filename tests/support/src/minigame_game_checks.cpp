#include "test_support/minigame_game_checks.h"

#include <gtest/gtest.h>

namespace test_support {

PhaseRuns phase_runs(const std::vector<std::int32_t>& phases) {
    PhaseRuns runs;
    for (const std::int32_t p : phases) {
        if (runs.empty() || runs.back().first != p) {
            runs.emplace_back(p, 0);
        }
        ++runs.back().second;
    }
    return runs;
}

void expect_no_redraw_changes(const MinigameGame& game, const std::vector<std::size_t>& redraw_after) {
    ASSERT_EQ(game.redrawn.size(), redraw_after.size());
    for (std::size_t k = 0; k < redraw_after.size(); ++k) {
        EXPECT_EQ(game.redrawn[k], std::vector<std::uint32_t>{}) << "after tick " << redraw_after[k];
    }
}

void expect_back_on_the_choice(const MinigameGame& game) {
    EXPECT_EQ(game.next_mode, kMinigameChoiceMode);
    EXPECT_EQ(game.next_mode_byte, kMinigameChoiceByte);
}

void expect_the_same_game(const MinigameGame& first, const MinigameGame& second,
                          const std::vector<std::size_t>& redraw_after) {
    ASSERT_TRUE(first.outcome.handed_back) << first.outcome.ticks << " ticks";
    ASSERT_NO_FATAL_FAILURE(expect_no_redraw_changes(second, redraw_after));
    EXPECT_TRUE(first.overlays_loaded);
    EXPECT_FALSE(first.pending_called);
    EXPECT_FALSE(second.pending_called);
    EXPECT_EQ(first.outcome.ticks, second.outcome.ticks);
    EXPECT_EQ(first.outcome.draws, second.outcome.draws);
    EXPECT_EQ(first.phases, second.phases);
}

}  // namespace test_support
