// A whole race of four computer players from one seed, as the game plays it: game mode 6 loaded by
// the kernel's first game process, the entry's set-up, the scramble, count-in, play until the
// first grid is solved, the results and the leave back to the first game process. Two runs from
// the same seed end alike and reach no function that is not translated yet, the second with frames
// drawn twice after some ticks: whatever the draw writes of the game's state keeps the game's
// speed, so a frame with no tick before it changes nothing.
#include "race_run_fixture.h"
#include "test_support/minigame_game_checks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace race_run_test {

using namespace section25_test::race_run;

TEST_F(RaceRun, FourComputersRaceFromOneSeedToTheSameEndEveryRun) {
    const RaceResult first = race();
    // In the opening with the fly-out, in play, in the result's fly-in, the second result phase
    // and the leave's countdown.
    const std::vector<std::size_t> redraw_after = {30, 330, 790, 830, 915};
    RaceResult second;
    {
        RaceRun again;
        second = again.race(redraw_after);
    }
    ASSERT_NO_FATAL_FAILURE(test_support::expect_the_same_game(first, second, redraw_after));
    EXPECT_EQ(first.places, second.places);
    EXPECT_EQ(first.finish_times, second.finish_times);
    EXPECT_EQ(first.solved, second.solved);
    // The set-up alone draws the four think countdowns and the computer pick's two.
    EXPECT_GE(first.outcome.draws, 6u);

    // The phases as the race's timers give them. A phase's first tick sets its timer T and it ends
    // in the tick that finds T counted down to 0, so it shows for T + 1 ticks: the count-in 31, the
    // results twice 81; the set-up's opening timer of 130 was set before the first update tick, so
    // the scramble shows for 130. Play runs until five ticks after the solving slide starts, the
    // leave shows for 1, then the phase word counts on until the 16th tick after the leave hands
    // the game back.
    const test_support::PhaseRuns runs = test_support::phase_runs(first.phases);
    ASSERT_EQ(runs.size(), 6u + 16u);
    const std::size_t opening = 0;
    EXPECT_EQ(runs[opening], std::make_pair(kPhaseScramble, 130));
    EXPECT_EQ(runs[opening + 1], std::make_pair(1, 31));
    EXPECT_EQ(runs[opening + 2].first, kPhasePlay);
    EXPECT_EQ(runs[opening + 3], std::make_pair(kPhaseResult, 81));
    EXPECT_EQ(runs[opening + 4], std::make_pair(4, 81));
    EXPECT_EQ(runs[opening + 5], std::make_pair(5, 1));
    for (std::int32_t after = 1; after <= 16; ++after) {
        EXPECT_EQ(runs[opening + 5 + static_cast<std::size_t>(after)], std::make_pair(5 + after, 1));
    }

    // One winner, with the time left four ticks after its solving slide started: play's first tick
    // sets 6000, each later one counts down, the solving tick s is 6000 - s and play ends in its
    // fifth tick after, so play lasts s + 6 ticks and the time is 6000 - s - 4. The unfinished keep
    // their mark.
    EXPECT_EQ(first.no_winner, 0);
    EXPECT_EQ(first.finished, 1);
    int winners = 0;
    for (std::int32_t n = 0; n < kPlayerCount; ++n) {
        const std::size_t i = static_cast<std::size_t>(n);
        if (first.places[i] == 0) {
            ++winners;
            EXPECT_EQ(first.solved[i], 1) << n;
            EXPECT_EQ(first.finish_times[i], 6000 - (runs[opening + 2].second - 6) - 4) << n;
        } else {
            EXPECT_EQ(first.finish_times[i], kUnfinished) << n;
        }
    }
    EXPECT_EQ(winners, 1);
    test_support::expect_back_on_the_choice(first);
}

}  // namespace race_run_test
