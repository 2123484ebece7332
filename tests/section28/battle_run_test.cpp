// A whole battle of four computer players from one seed, as the game plays it: game mode 10 loaded
// by the kernel's first game process, the entry's set-up, the intro, ready, play until one actor is
// left with hit points, the finish, the results and the leave back to the first game process. Two
// runs from the same seed end alike and reach no function that is not translated yet, the second
// with frames drawn twice after some ticks: whatever the draw writes of the game's state keeps the
// game's speed, so a frame with no tick before it changes nothing.
#include "battle_run_fixture.h"
#include "test_support/minigame_game_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace battle_run_test {

using namespace section28_test::battle_run;

TEST_F(BattleRun, FourComputersBattleFromOneSeedToTheSameEndEveryRun) {
    const BattleResult first = battle();
    ASSERT_TRUE(first.outcome.handed_back) << first.outcome.ticks << " ticks";
    // Frames drawn again in the intro's camera sweep, in play with bombs in the air, in the
    // finish's camera move, in the results with their voices and in the leave's countdown.
    const auto bombs = std::find_if(first.flying.begin(), first.flying.end(), [](int n) { return n >= 2; });
    ASSERT_NE(bombs, first.flying.end());
    const auto in_play = static_cast<std::size_t>(bombs - first.flying.begin());
    const std::vector<std::size_t> redraw_after = {
        20, in_play, in_play + 7, first.phases.size() - 150, first.phases.size() - 75, first.phases.size() - 5};
    BattleResult second;
    {
        BattleRun again;
        second = again.battle(redraw_after);
    }
    ASSERT_NO_FATAL_FAILURE(test_support::expect_the_same_game(first, second, redraw_after));
    EXPECT_EQ(first.hit_points, second.hit_points);
    EXPECT_EQ(first.knocked_out, second.knocked_out);
    EXPECT_EQ(first.knock_out_times, second.knock_out_times);
    EXPECT_EQ(first.ranks, second.ranks);
    EXPECT_EQ(first.draw_flag, second.draw_flag);
    EXPECT_EQ(first.flying, second.flying);
    EXPECT_EQ(first.sounds, second.sounds);
    // The set-up alone draws each player's heading and throw count.
    EXPECT_GE(first.outcome.draws, 8u);

    // The phases as the battle's timers give them: the set-up's intro timer of 40 was set before
    // the first update tick, so the intro shows for 40; every later phase shows for its timer + 1
    // (ready 31, finish and results 81 each), the leave for 1, and then the phase word counts on
    // until the 16th tick after the leave hands the game back.
    const test_support::PhaseRuns runs = test_support::phase_runs(first.phases);
    ASSERT_EQ(runs.size(), 6u + 16u);
    EXPECT_EQ(runs[0], std::make_pair(kPhaseIntro, 40));
    EXPECT_EQ(runs[1], std::make_pair(kPhaseReady, 31));
    EXPECT_EQ(runs[2].first, kPhasePlay);
    EXPECT_EQ(runs[3], std::make_pair(kPhaseFinish, 81));
    EXPECT_EQ(runs[4], std::make_pair(kPhaseResults, 81));
    EXPECT_EQ(runs[5], std::make_pair(kPhaseLeave, 1));
    for (std::int32_t after = 1; after <= 16; ++after) {
        EXPECT_EQ(runs[5 + static_cast<std::size_t>(after)], std::make_pair(kPhaseLeave + after, 1));
    }

    // Play ends early with one actor left: it alone takes first place and the other three share
    // the next, with no draw. The knock-out time is the phase timer in the tick of the last lost
    // hit point: play's first tick sets 1800 after the hits, so the hits of its j-th tick see
    // 1802 - j, and that tick zeroes the timer, so play lasts j ticks.
    EXPECT_EQ(first.draw_flag, 0);
    std::int16_t last_knock_out = kPlayTicks;
    int left = 0;
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        if (first.hit_points[p] > 0) {
            ++left;
            EXPECT_EQ(first.ranks[p], 0) << p;
            EXPECT_EQ(first.knocked_out[p], 0) << p;
            EXPECT_EQ(first.knock_out_times[p], kPlayTicks) << p;
        } else {
            EXPECT_EQ(first.ranks[p], 1) << p;
            EXPECT_EQ(first.knocked_out[p], 1) << p;
            last_knock_out = std::min(last_knock_out, first.knock_out_times[p]);
        }
    }
    EXPECT_EQ(left, 1);
    EXPECT_EQ(runs[2].second, 1802 - last_knock_out);
    EXPECT_LT(runs[2].second, kPlayTicks + 1);
    test_support::expect_back_on_the_choice(first);

    // The sound: the entry starts music 9, the leave fades the music out over 48 and the 16th tick
    // after it stops every sound as it hands the game back. The one winner's voice sounds at full
    // level its character's delay after the results begin (character 0..5: delays 8, 20, 24, 0,
    // 6, 0; voices 4, 163, 196, 185, 152, 174), and nothing else sounds in the results and the leave.
    using test_support::HeardSound;
    using test_support::TickSound;
    constexpr int kVoiceDelays[] = {8, 20, 24, 0, 6, 0};
    constexpr std::int32_t kVoices[] = {4, 163, 196, 185, 152, 174};
    const auto first_tick_of = [&](std::int32_t phase) {
        return static_cast<int>(std::find(first.phases.begin(), first.phases.end(), phase) - first.phases.begin());
    };
    const int leave = first_tick_of(kPhaseLeave);
    const int results = first_tick_of(kPhaseResults);
    EXPECT_EQ(test_support::music_of(first.sounds), (std::vector<TickSound>{{-1, HeardSound::music(9)},
                                                                            {leave, HeardSound::music_stop(48)},
                                                                            {leave + 16, HeardSound::all_stop()}}));
    EXPECT_EQ(leave + 16, static_cast<int>(first.phases.size()) - 1);
    const auto winner =
        static_cast<std::size_t>(std::find(first.ranks.begin(), first.ranks.end(), 0) - first.ranks.begin());
    ASSERT_LT(winner, kPlayerCount);
    const auto character = static_cast<std::size_t>(kCharacters[winner]);
    std::vector<TickSound> from_the_results;
    std::copy_if(first.sounds.begin(), first.sounds.end(), std::back_inserter(from_the_results),
                 [&](const TickSound& heard) {
                     return heard.tick >= results && heard.sound.call == HeardSound::Call::play_effect;
                 });
    EXPECT_EQ(
        from_the_results,
        (std::vector<TickSound>{{results + kVoiceDelays[character], HeardSound::effect(kVoices[character], 0, 255)}}));
}

}  // namespace battle_run_test
