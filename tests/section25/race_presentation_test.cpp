// The race presented at 144 frames per second over its 20 ticks per second through the native
// minigame program and its recorder: between ticks each tile and cursor moves on from the tick's
// position by the step the tick moved it and each tile turns on its way to the next tick's turn,
// at each tick every moved word is the game's own, and the recorder finds no stale shadow on the
// way.
#include "race_run_fixture.h"
#include "test_support/minigame_presentation_checks.h"
#include "test_support/presented_paths.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace race_presentation_test {

using namespace section25_test::race_run;

using test_support::kPresentedRate;
// The ninth tile flies out while the opening's timer runs from 109 to 86 and back in while the
// result's runs from 59 to 20; on 19 it jumps home, which the presentation does not spread over
// the frames before the next tick.
constexpr std::int16_t kFlyOutLast = 109;
constexpr std::int16_t kFlyOutFirst = 86;
constexpr std::int16_t kFlyInLast = 59;
constexpr std::int16_t kHandOverTick = 19;
// The end of play presented before the solving tick: the computers' last slides and glides.
constexpr int kPlayBeforeTheEnd = 25;

// The first tick (counted from the race's first update tick) that left `phase` with its timer at
// or below `timer`.
std::size_t first_tick(const std::vector<RaceRun::TickValues>& game, std::int32_t phase, std::int16_t timer) {
    for (std::size_t t = 0; t < game.size(); ++t) {
        if (game[t].phase == phase && game[t].timer <= timer) {
            return t;
        }
    }
    return game.size();
}

TEST_F(RaceRun, At144HzTilesAndCursorsMoveOnTheRacesStepsAndLandOnEveryTick) {
    std::vector<TickValues> game;
    {
        RaceRun plain;
        game = plain.ticks_as_the_game_plays();
    }
    // Presented: the opening's fly-out, and the end of play through the result's fly-in and the
    // hand-over; the ticks between are played as the game plays them.
    struct Window {
        std::size_t first;
        std::size_t end;
    };
    const std::size_t play_end = first_tick(game, kPhaseResult, 80);
    const Window windows[] = {
        {first_tick(game, kPhaseScramble, kFlyOutLast + 2), first_tick(game, kPhaseScramble, kFlyOutFirst - 3)},
        {play_end - kPlayBeforeTheEnd, first_tick(game, kPhaseResult, kHandOverTick - 3)},
    };
    ASSERT_LT(windows[0].first, windows[0].end);
    ASSERT_LT(windows[1].end, game.size());
    ASSERT_GT(first_tick(game, kPhaseResult, kFlyInLast), windows[1].first);

    start();
    run_to_update(kTickLimit);
    const std::vector<MovingWord> words = moving_words();
    std::vector<std::uint32_t> addresses;
    for (const MovingWord& word : words) {
        addresses.push_back(word.address);
    }
    // The tiles' turns judged against the game's two ticks alone.
    std::vector<test_support::PathWord> path_words;
    std::vector<std::size_t> turns;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].turn) {
            path_words.push_back({words[i].address, test_support::PathKind::angle});
            turns.push_back(i);
        }
    }
    test_support::PresentedPaths paths{path_words};
    const auto turn_values = [&](const std::vector<std::uint32_t>& values) {
        std::vector<std::uint32_t> shown;
        for (const std::size_t i : turns) {
            shown.push_back(values[i]);
        }
        return shown;
    };
    // A tile that stops turning at the next tick, which a frame predicted from this tick's step
    // cannot know: its turn's frames after this tick are left out. (One that starts is no freeze.)
    const auto stops_turning = [&](std::size_t tick, std::size_t i) {
        return tick > 0 && tick + 1 < game.size() && game[tick].values[i] != game[tick - 1].values[i] &&
               game[tick + 1].values[i] == game[tick].values[i];
    };
    test_support::PresentedFaults faults;
    int moving_frames = 0;
    std::size_t played = 0;
    for (const Window& window : windows) {
        play(static_cast<int>(window.first - played));
        const auto at_tick = [&](int w) {
            const std::size_t tick = window.first + static_cast<std::size_t>(w);
            faults.compare_tick(tick, addresses, moving_values(), game[tick].values);
        };
        const auto at_frame = [&](int w, double fraction) {
            const std::size_t tick = window.first + static_cast<std::size_t>(w);
            const bool hand_over = game[tick].phase == kPhaseResult && game[tick].timer == kHandOverTick;
            paths.frame(tick, turn_values(moving_values()));
            if (hand_over) {
                paths.skip(tick);
            }
            for (const std::size_t i : turns) {
                if (stops_turning(tick, i)) {
                    paths.skip(tick, words[i].address);
                }
            }
            bool moved = false;
            for (std::size_t i = 0; i < words.size(); ++i) {
                if (!words[i].between_ticks) {
                    continue;
                }
                const float at = std::bit_cast<float>(game[tick].values[i]);
                const float step = hand_over ? 0.0f : at - std::bit_cast<float>(game[tick - 1].values[i]);
                moved = moved || step != 0.0f;
                faults.compare_frame(tick, fraction, words[i].address, mem.u32(words[i].address),
                                     std::bit_cast<std::uint32_t>(test_support::presented_step(at, step, fraction)));
            }
            moving_frames += moved ? 1 : 0;
        };
        const int ticks = static_cast<int>(window.end - window.first);
        SCOPED_TRACE("from tick " + std::to_string(window.first));
        test_support::expect_presented(present(ticks, kPresentedRate, at_tick, at_frame), ticks);
        played = window.end;
    }
    std::vector<std::vector<std::uint32_t>> game_words;
    for (const TickValues& values : game) {
        game_words.push_back(turn_values(values.values));
    }
    const test_support::PathCounts counts = paths.judge(game_words, faults);
    test_support::expect_no_faults(faults);
    EXPECT_GT(moving_frames, 0);
    // The tiles turned between ticks in the fly-out and the fly-in.
    EXPECT_GT(counts.moving, 0);
    EXPECT_EQ(counts.frozen, 0);
}

}  // namespace race_presentation_test
