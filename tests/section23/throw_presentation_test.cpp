// The throwing game presented at 144 frames per second over its 20 ticks per second through the
// native minigame program and its recorder: between ticks the player, the thrown objects, the
// targets, the camera and the view point move on from the tick's values by the step the tick
// moved them, at each tick every moved word (also the reaction and the alarm the draw steps) is
// the game's own, and the recorder finds no stale shadow on the way.
#include "throw_run_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace throw_presentation_test {

using namespace section23_test::throw_run;

constexpr int kRate = 144;
// The play presented from its second tick: the throws, the hits, the burst and the walk along the
// lane; and the end of play through the glide and the zoom.
constexpr std::size_t kPlayTicks = 56;
constexpr std::size_t kBeforeTheGlide = 4;
constexpr std::size_t kGlideTicks = 36;

std::string hex(std::uint32_t word) {
    std::ostringstream text;
    text << "0x" << std::hex << word;
    return text.str();
}

std::size_t first_tick(const std::vector<ThrowRun::TickValues>& game, std::int32_t phase) {
    for (std::size_t t = 0; t < game.size(); ++t) {
        if (game[t].phase == phase) {
            return t;
        }
    }
    return game.size();
}

TEST_F(ThrowRun, At144HzEverythingMovesOnTheGamesStepsAndLandsOnEveryTick) {
    std::vector<TickValues> game;
    {
        ThrowRun plain;
        game = plain.ticks_as_the_game_plays();
    }
    struct Window {
        std::size_t first;
        std::size_t end;
    };
    const std::size_t play_start = first_tick(game, kPhasePlay);
    const std::size_t glide = first_tick(game, kPhaseGlide);
    const Window windows[] = {{play_start + 1, play_start + 1 + kPlayTicks},
                              {glide - kBeforeTheGlide, glide + kGlideTicks}};
    ASSERT_LT(windows[0].end, windows[1].first);
    ASSERT_LT(windows[1].end, game.size());

    start();
    run_to_update(kTickLimit);
    const std::vector<MovingWord> words = moving_words();
    std::vector<std::string> tick_faults;
    std::vector<std::string> frame_faults;
    std::set<std::string> moved_between_ticks;
    std::size_t played = 0;
    for (const Window& window : windows) {
        play(static_cast<int>(window.first - played));
        const auto at_tick = [&](int w) {
            const std::size_t tick = window.first + static_cast<std::size_t>(w);
            const TickValues now = tick_values();
            for (std::size_t i = 0; i < words.size(); ++i) {
                if (now.values[i] != game[tick].values[i]) {
                    tick_faults.push_back("tick " + std::to_string(tick) + " word " + hex(words[i].address) + ": " +
                                          hex(now.values[i]) + ", the game's " + hex(game[tick].values[i]));
                }
            }
        };
        const auto at_frame = [&](int w, double fraction) {
            const std::size_t tick = window.first + static_cast<std::size_t>(w);
            for (std::size_t i = 0; i < words.size(); ++i) {
                // A word of a free slot, or of one made or freed by the tick, has no step.
                if (!words[i].between_ticks || game[tick].states[i] == 0 || game[tick - 1].states[i] == 0) {
                    continue;
                }
                const float at = std::bit_cast<float>(game[tick].values[i]);
                const float added = at - std::bit_cast<float>(game[tick - 1].values[i]);
                const MovingWord& word = words[i];
                const float own = word.step_word == 0 ? added : word.step_sign * mem.f32(word.step_word);
                const bool held = added == 0.0f || (at <= word.lower && own < 0.0f) || (at >= word.upper && own > 0.0f);
                const float step = held ? 0.0f : own;
                float presented = test_support::presented_step(at, step, fraction);
                if (word.clamp) {
                    presented = std::clamp(presented, word.lower, word.upper);
                }
                const std::uint32_t expected = std::bit_cast<std::uint32_t>(presented);
                const std::uint32_t shown = mem.u32(words[i].address);
                if (step != 0.0f) {
                    moved_between_ticks.insert(word.thing);
                }
                if (shown != expected) {
                    frame_faults.push_back("tick " + std::to_string(tick) + " at " + std::to_string(fraction) +
                                           " word " + hex(words[i].address) + ": " + hex(shown) + ", expected " +
                                           hex(expected));
                }
            }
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
    // Every kind of motion was presented.
    EXPECT_EQ(moved_between_ticks, (std::set<std::string>{"camera distance", "camera pitch", "lane position", "target",
                                                          "throw", "throw scale", "view x", "view z"}));
}

}  // namespace throw_presentation_test
