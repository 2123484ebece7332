// The minigame presented at 144 frames per second over its 20 ticks per second through the native
// minigame program and its recorder: between ticks each moving word moves on from the tick's value
// by the step the game moves it by (a shot's own step, the camera's change over the tick), at each
// tick every moved word is the game's own, and the recorder finds no stale shadow.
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

// A window of update ticks [first, end) and the things that move between its ticks.
struct Window {
    const char* name;
    std::size_t first;
    std::size_t end;
    std::set<std::string> moved;
    std::set<std::string> sped_up;
    std::vector<PadStep> script{std::begin(kScript), std::end(kScript)};
};

std::ostream& operator<<(std::ostream& out, const Window& window) { return out << window.name; }

// Play from its first tick (the 63rd update tick: 21 start and 41 ready ticks before it) while
// the five shots fly at the targets ahead; play while the actor speeds up to its walk along C-up's
// command, 0.5 a tick to 6.0 (its animation switching to a locomotion cycle), and walks on; and
// the first end phase from its third tick (play ended
// on the 269th) until the distance and the height hold at their limits, 30 ticks into the phase,
// with the pitch still sinking.
const Window kWindows[] = {
    {"WhileTheShotsFly", 63, 262, {"shot"}},
    {"WhileTheCameraClosesIn", 272, 300, {"camera distance", "camera height", "camera pitch"}},
    {"WhileTheActorWalks", 63, 100, {"actor"}, {"actor"}, {{5, kButtonCUp}}},
};

class Presented : public CourseRun, public ::testing::WithParamInterface<Window> {};

TEST_P(Presented, At144HzEveryMovingWordMovesOnTheGamesStepAndLandsOnEveryTick) {
    const Window& window = GetParam();
    std::vector<TickValues> game;
    {
        CourseRun plain;
        plain.script = window.script;
        game = plain.ticks_as_the_game_plays();
    }
    ASSERT_GT(game.size(), window.end);

    script = window.script;
    begin();
    run_to_update(kTickLimit);
    play(static_cast<int>(window.first));
    const std::vector<MovingWord> words = moving_words();
    std::vector<std::string> tick_faults;
    std::vector<std::string> frame_faults;
    std::set<std::string> moved_between_ticks;
    std::set<std::string> sped_up;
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
            if (game[tick].states[i] == 0 || game[tick - 1].states[i] == 0) {
                continue;
            }
            const MovingWord& word = words[i];
            // A step the tick changed (the actor speeding up) moves on by its own change between
            // ticks as well: such a word is held to the game's values at the ticks alone.
            if (game[tick].steps[i] != game[tick - 1].steps[i]) {
                sped_up.insert(word.thing);
                continue;
            }
            const float at = std::bit_cast<float>(game[tick].values[i]);
            const float added = at - std::bit_cast<float>(game[tick - 1].values[i]);
            const float own = word.step_word == 0 ? added : game[tick].steps[i];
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
    const int ticks = static_cast<int>(window.end - window.first);
    const test_support::MinigamePresentation presentation = present(ticks, kRate, at_tick, at_frame);
    EXPECT_EQ(presentation.rejected, std::vector<std::string>{});
    // 144 frames a second over 20 ticks: 7 or 8 frames between two ticks.
    EXPECT_GE(presentation.frames, 7 * ticks);
    EXPECT_EQ(tick_faults.size(), 0u) << (tick_faults.empty() ? "" : tick_faults.front());
    EXPECT_EQ(frame_faults.size(), 0u) << (frame_faults.empty() ? "" : frame_faults.front());
    EXPECT_EQ(moved_between_ticks, window.moved);
    EXPECT_EQ(sped_up, window.sped_up);
}

INSTANTIATE_TEST_SUITE_P(Windows, Presented, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window>& info) { return std::string(info.param.name); });

}  // namespace course_presentation_test
