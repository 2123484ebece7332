// The minigame presented at 144 frames per second over its 20 ticks per second through the native
// minigame program and its recorder, over the camera's move after play: between ticks the
// camera's pitch, distance and target height move on from the tick's values by the step the tick
// moved them, at each tick every moved word is the game's own, and the recorder finds no stale
// shadow.
#include "course_run_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace course_presentation_test {

using namespace section24_test::course_run;

constexpr int kRate = 144;

std::string hex(std::uint32_t word) {
    std::ostringstream text;
    text << "0x" << std::hex << word;
    return text.str();
}

// From the third tick of the first end phase (the 272nd update tick; play ended on the 269th)
// until the distance and the height hold at their limits, 30 ticks into the phase, with the pitch
// still sinking.
TEST_F(CourseRun, At144HzTheCameraMovesOnTheGamesStepsAfterPlayAndLandsOnEveryTick) {
    std::vector<TickValues> game;
    {
        CourseRun plain;
        game = plain.ticks_as_the_game_plays();
    }
    constexpr std::size_t kFirst = 272;
    constexpr std::size_t kEnd = 300;
    ASSERT_GT(game.size(), kEnd);

    begin();
    run_to_update(kTickLimit);
    play(static_cast<int>(kFirst));
    const std::vector<MovingWord> words = moving_words();
    std::vector<std::string> tick_faults;
    std::vector<std::string> frame_faults;
    std::set<std::string> moved_between_ticks;
    const auto at_tick = [&](int w) {
        const std::size_t tick = kFirst + static_cast<std::size_t>(w);
        const TickValues now = tick_values();
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (now.values[i] != game[tick].values[i]) {
                tick_faults.push_back("tick " + std::to_string(tick) + " word " + hex(words[i].address) + ": " +
                                      hex(now.values[i]) + ", the game's " + hex(game[tick].values[i]));
            }
        }
    };
    const auto at_frame = [&](int w, double fraction) {
        const std::size_t tick = kFirst + static_cast<std::size_t>(w);
        for (std::size_t i = 0; i < words.size(); ++i) {
            // A word of a free slot, or of one made or freed by the tick, has no step.
            if (game[tick].states[i] == 0 || game[tick - 1].states[i] == 0) {
                continue;
            }
            const MovingWord& word = words[i];
            const float at = std::bit_cast<float>(game[tick].values[i]);
            const float added = at - std::bit_cast<float>(game[tick - 1].values[i]);
            const float own = word.step_word == 0 ? added : mem.f32(word.step_word);
            const bool held = added == 0.0f || (at <= word.lower && own < 0.0f) || (at >= word.upper && own > 0.0f);
            const float step = held ? 0.0f : own;
            float presented = test_support::presented_step(at, step, fraction);
            if (word.clamp) {
                presented = std::clamp(presented, word.lower, word.upper);
            }
            const std::uint32_t expected = std::bit_cast<std::uint32_t>(presented);
            const std::uint32_t shown = mem.u32(word.address);
            if (step != 0.0f) {
                moved_between_ticks.insert(word.thing);
            }
            if (shown != expected) {
                frame_faults.push_back("tick " + std::to_string(tick) + " at " + std::to_string(fraction) + " word " +
                                       hex(word.address) + ": " + hex(shown) + ", expected " + hex(expected));
            }
        }
    };
    const int ticks = static_cast<int>(kEnd - kFirst);
    const test_support::MinigamePresentation presentation = present(ticks, kRate, at_tick, at_frame);
    EXPECT_EQ(presentation.rejected, std::vector<std::string>{});
    // 144 frames a second over 20 ticks: 7 or 8 frames between two ticks.
    EXPECT_GE(presentation.frames, 7 * ticks);
    EXPECT_EQ(tick_faults.size(), 0u) << (tick_faults.empty() ? "" : tick_faults.front());
    EXPECT_EQ(frame_faults.size(), 0u) << (frame_faults.empty() ? "" : frame_faults.front());
    EXPECT_EQ(moved_between_ticks, (std::set<std::string>{"camera distance", "camera height", "camera pitch"}));
}

}  // namespace course_presentation_test
