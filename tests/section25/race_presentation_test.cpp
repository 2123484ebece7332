// The race presented at 144 frames per second over its 20 ticks per second through the native
// minigame program and its recorder: between ticks each tile and cursor moves on from the tick's
// position by the step the tick moved it, at each tick every moved word is the game's own, and the
// recorder finds no stale shadow on the way.
#include "race_run_fixture.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace race_presentation_test {

using namespace section25_test::race_run;

constexpr int kRate = 144;
// The ninth tile flies out while the opening's timer runs from 109 to 86 and back in while the
// result's runs from 59 to 20; on 19 it jumps home, which the presentation does not spread over
// the frames before the next tick.
constexpr std::int16_t kFlyOutLast = 109;
constexpr std::int16_t kFlyOutFirst = 86;
constexpr std::int16_t kFlyInLast = 59;
constexpr std::int16_t kHandOverTick = 19;
// The end of play presented before the solving tick: the computers' last slides and glides.
constexpr int kPlayBeforeTheEnd = 25;

std::string hex(std::uint32_t word) {
    std::ostringstream text;
    text << "0x" << std::hex << word;
    return text.str();
}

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
    std::vector<std::string> tick_faults;
    std::vector<std::string> frame_faults;
    int moving_frames = 0;
    std::size_t played = 0;
    for (const Window& window : windows) {
        play(static_cast<int>(window.first - played));
        const auto at_tick = [&](int w) {
            const std::size_t tick = window.first + static_cast<std::size_t>(w);
            const std::vector<std::uint32_t> values = moving_values();
            for (std::size_t i = 0; i < words.size(); ++i) {
                if (values[i] != game[tick].values[i]) {
                    tick_faults.push_back("tick " + std::to_string(tick) + " word " + hex(words[i].address) + ": " +
                                          hex(values[i]) + ", the game's " + hex(game[tick].values[i]));
                }
            }
        };
        const auto at_frame = [&](int w, double fraction) {
            const std::size_t tick = window.first + static_cast<std::size_t>(w);
            const bool hand_over = game[tick].phase == kPhaseResult && game[tick].timer == kHandOverTick;
            bool moved = false;
            for (std::size_t i = 0; i < words.size(); ++i) {
                if (!words[i].between_ticks) {
                    continue;
                }
                const float at = std::bit_cast<float>(game[tick].values[i]);
                const float step = hand_over ? 0.0f : at - std::bit_cast<float>(game[tick - 1].values[i]);
                const std::uint32_t expected =
                    std::bit_cast<std::uint32_t>(test_support::presented_step(at, step, fraction));
                const std::uint32_t shown = mem.u32(words[i].address);
                moved = moved || step != 0.0f;
                if (shown != expected) {
                    frame_faults.push_back("tick " + std::to_string(tick) + " at " + std::to_string(fraction) +
                                           " word " + hex(words[i].address) + ": " + hex(shown) + ", expected " +
                                           hex(expected));
                }
            }
            moving_frames += moved ? 1 : 0;
        };
        const int ticks = static_cast<int>(window.end - window.first);
        const test_support::MinigamePresentation presentation = present(ticks, kRate, at_tick, at_frame);
        played = window.end;
        EXPECT_EQ(presentation.rejected, std::vector<std::string>{}) << "from tick " << window.first;
        // 144 frames a second over 20 ticks: 7 or 8 frames between two ticks.
        EXPECT_GE(presentation.frames, 7 * ticks) << "from tick " << window.first;
    }
    EXPECT_EQ(tick_faults.size(), 0u) << (tick_faults.empty() ? "" : tick_faults.front());
    EXPECT_EQ(frame_faults.size(), 0u) << (frame_faults.empty() ? "" : frame_faults.front());
    EXPECT_GT(moving_frames, 0);
}

}  // namespace race_presentation_test
