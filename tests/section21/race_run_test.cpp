// A whole race of four computer drivers from one seed, as the game plays it: game mode 2 loaded by
// the kernel's first game process, the entry's set-up on the planted course, every phase from the
// set-up wait to the leave and back to the first game process. Two runs from the same seed end
// alike and reach no function that is not translated yet, the second with frames drawn twice after
// some ticks: whatever the draw writes of the game's state keeps the game's speed, so a frame with
// no tick before it changes nothing.
#include "race_run_fixture.h"
#include "test_support/minigame_game_checks.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstdint>
#include <utility>
#include <vector>

namespace race_run_test {

using namespace section21_test::race_run;

TEST_F(RaceRun, FourComputersRaceFromOneSeedToTheSameEndEveryRun) {
    const RaceResult first = race();
    // Ticks counted from the race's first update tick: the set-up wait, the countdown, the race,
    // the finish, the results' first tick and a later one, the leave and the exit countdown.
    const std::vector<std::size_t> redraw_after = {0, 1, 2, 30, 64, 100, 145, 150};
    RaceResult second;
    {
        RaceRun again;
        second = again.race(redraw_after);
    }
    ASSERT_NO_FATAL_FAILURE(test_support::expect_the_same_game(first, second, redraw_after));
    // The start slot's draw, then one fan draw a tick for each computer that does not face
    // backwards from the race's first tick on.
    EXPECT_GT(first.outcome.draws, 1u);
    EXPECT_EQ(first.places, second.places);
    EXPECT_EQ(first.race_times, second.race_times);
    EXPECT_EQ(first.laps_left, second.laps_left);
    EXPECT_EQ(first.checkpoints, second.checkpoints);
    EXPECT_EQ(first.body_words, second.body_words);

    // With no human in the race, every tick of phases 0, 1 and 2 finds all humans finished: the
    // race-phase step places everyone unplaced 5th and sets the timer to 0, so the next tick
    // moves on. Each of the three shows for one tick; the finish's timer of 60 and the results'
    // of 80 show for 61 and 81 ticks, the leave for 1, then the phase word counts on through the
    // 16 ticks of the exit countdown until the first game process takes over.
    const test_support::PhaseRuns runs = test_support::phase_runs(first.phases);
    std::vector<std::pair<std::int32_t, int>> expected = {{0, 1}, {1, 1}, {2, 1}, {3, 61}, {4, 81}, {5, 1}};
    for (std::int32_t after = 1; after <= 16; ++after) {
        expected.emplace_back(5 + after, 1);
    }
    EXPECT_EQ(runs, expected);

    // Nobody finished: all 5th, and the race clock never counted, since the race's one tick is
    // the one that found the countdown's timer at 0. No human time, so the record stays as it was
    // and the leave goes to the minigame selection with argument 3.
    EXPECT_EQ(first.places, (std::vector<std::int16_t>{5, 5, 5, 5}));
    EXPECT_EQ(first.race_times, (std::vector<std::uint16_t>{0, 0, 0, 0}));
    EXPECT_EQ(first.record, kRecordBefore);
    test_support::expect_back_on_the_choice(first);

    // The entry starts music 9; the leave, on phase 5's tick, fades it out over 48, and the 16th
    // tick after it stops every sound as it hands the game back.
    using test_support::HeardSound;
    EXPECT_EQ(first.sounds, second.sounds);
    const int leave = static_cast<int>(std::find(first.phases.begin(), first.phases.end(), 5) - first.phases.begin());
    EXPECT_EQ(
        test_support::music_of(first.sounds),
        (std::vector<test_support::TickSound>{
            {-1, HeardSound::music(9)}, {leave, HeardSound::music_stop(48)}, {leave + 16, HeardSound::all_stop()}}));
    EXPECT_EQ(leave + 16, static_cast<int>(first.phases.size()) - 1);
}

}  // namespace race_run_test
