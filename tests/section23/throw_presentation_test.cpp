// The throwing game presented at 144 frames per second over its 20 ticks per second through the
// native minigame program and its recorder: between ticks the player, the thrown objects, the
// targets, the camera and the view point move on from the tick's values by the step the tick
// moved them, at each tick every moved word (also the reaction and the alarm the draw steps) is
// the game's own, and the recorder finds no stale shadow on the way.
#include "test_support/minigame_presentation_checks.h"
#include "test_support/presented_paths.h"
#include "throw_run_fixture.h"

#include "game/section23/reaction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace throw_presentation_test {

using namespace section23_test::throw_run;

using test_support::kPresentedRate;

// The whole game from its second update tick to the tick before the hand-back: a run of about 300
// ticks costs little more than windows would, and no phase goes unwatched.
TEST_F(ThrowRun, At144HzEverythingMovesOnTheGamesStepsAndLandsOnEveryTick) {
    std::vector<TickValues> game;
    {
        ThrowRun plain;
        game = plain.ticks_as_the_game_plays();
    }
    ASSERT_GT(game.size(), 2u);
    constexpr std::size_t kFirst = 1;
    const std::size_t end = game.size() - 1;

    start();
    run_to_update(kTickLimit);
    play(static_cast<int>(kFirst));
    const std::vector<MovingWord> words = moving_words();
    std::vector<std::uint32_t> addresses;
    for (const MovingWord& word : words) {
        addresses.push_back(word.address);
    }
    // The words that move between ticks judged against the game's two ticks alone, an object's
    // from the tick it is made to the tick it goes.
    std::vector<test_support::PathWord> path_words;
    std::vector<std::size_t> on_path;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i].between_ticks) {
            path_words.push_back({words[i].address});
            on_path.push_back(i);
        }
    }
    test_support::PresentedPaths paths{path_words};
    test_support::PresentedFaults faults;
    std::set<std::string> moved_between_ticks;
    const auto at_tick = [&](int w) {
        const std::size_t tick = kFirst + static_cast<std::size_t>(w);
        faults.compare_tick(tick, addresses, tick_values().values, game[tick].values);
    };
    const auto at_frame = [&](int w, double fraction) {
        const std::size_t tick = kFirst + static_cast<std::size_t>(w);
        paths.frame(tick, values_of(paths.addresses()));
        for (std::size_t i = 0; i < words.size(); ++i) {
            // A word of a free slot, or of one made or freed by the tick, has no step.
            if (!words[i].between_ticks || game[tick].states[i] == 0 || game[tick - 1].states[i] == 0) {
                continue;
            }
            const MovingWord& word = words[i];
            const std::optional<float> own =
                word.step_word == 0 ? std::nullopt : std::optional{word.step_sign * mem.f32(word.step_word)};
            const test_support::BoundedPresentation presented =
                test_support::presented_within(std::bit_cast<float>(game[tick - 1].values[i]),
                                               std::bit_cast<float>(game[tick].values[i]), own, word.bounds, fraction);
            if (presented.moves) {
                moved_between_ticks.insert(word.thing);
            }
            faults.compare_frame(tick, fraction, word.address, mem.u32(word.address),
                                 std::bit_cast<std::uint32_t>(presented.shown));
        }
    };
    const int ticks = static_cast<int>(end - kFirst);
    test_support::expect_presented(present(ticks, kPresentedRate, at_tick, at_frame), ticks);
    // An object's words from the tick it is made to its last tick: the tick it goes gives them no
    // value to reach, and the frames before it may carry the object on towards its end.
    const auto none = std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN());
    std::vector<std::vector<std::uint32_t>> values;
    for (const TickValues& tick : game) {
        std::vector<std::uint32_t>& row = values.emplace_back();
        for (const std::size_t i : on_path) {
            row.push_back(tick.states[i] != 0 ? tick.values[i] : none);
        }
    }
    // A motion the game ends at the next tick (the stick let go, the view's glide at its end) is a
    // stop a frame predicted from this tick's step cannot know: those frames are left out.
    for (std::size_t t = 1; t + 1 < values.size(); ++t) {
        for (std::size_t j = 0; j < on_path.size(); ++j) {
            if (values[t - 1][j] != values[t][j] && values[t][j] == values[t + 1][j] && values[t][j] != none) {
                paths.skip(t, path_words[j].address);
            }
        }
    }
    test_support::expect_no_faults(faults);
    // Everywhere else each moved word lies between the game's two values, goes on in the game's
    // direction and stands still nowhere the game moves it.
    test_support::PresentedFaults path_faults;
    const test_support::PathCounts counts = paths.judge(values, path_faults);
    EXPECT_GT(counts.moving, 0);
    EXPECT_EQ(counts.off_path, 0);
    EXPECT_EQ(counts.frozen, 0);
    test_support::expect_no_faults(path_faults);
    // Every kind of motion was presented.
    EXPECT_EQ(moved_between_ticks, (std::set<std::string>{"camera distance", "camera pitch", "lane position", "target",
                                                          "throw", "throw scale", "view x", "view z"}));
}

// The reaction's closeness test (x < 200) is decided on the first frame after a tick, which the
// presentation already shows with the targets moved on: on those positions a target comes close a
// tick before the game finds it so. The draw reads the tick's positions, so the reaction turns to
// "close" on the game's own tick.
TEST_F(ThrowRun, At144HzTheReactionTurnsCloseOnTheGamesTick) {
    std::vector<TickValues> game;
    {
        ThrowRun plain;
        game = plain.ticks_as_the_game_plays();
    }
    const std::vector<MovingWord> words = moving_words();
    const auto kind = static_cast<std::size_t>(
        std::find_if(words.begin(), words.end(), [](const MovingWord& w) { return w.address == kPlayerRecord + 4; }) -
        words.begin());
    ASSERT_LT(kind, words.size());
    // The first tick the game leaves with the reaction "close": the draw after the tick before
    // found a target below 200.
    std::size_t turn = 1;
    while (turn < game.size() && static_cast<std::int32_t>(game[turn].values[kind]) != kReactionClose) {
        ++turn;
    }
    ASSERT_LT(turn, game.size());
    constexpr std::size_t kFirst = 1;
    ASSERT_GT(turn, kFirst + 2);

    start();
    run_to_update(kTickLimit);
    play(static_cast<int>(kFirst));
    std::vector<std::size_t> shown_close_early;  // ticks whose first frame shows such a target
    std::vector<std::int32_t> kinds;
    bool first_frame = false;
    const auto at_tick = [&](int) {
        kinds.push_back(velm_s23_player_record{mem}.reaction);
        first_frame = true;
    };
    const auto at_frame = [&](int w, double) {
        if (!std::exchange(first_frame, false)) {
            return;
        }
        const std::size_t tick = kFirst + static_cast<std::size_t>(w);
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (std::string{words[i].thing} == "target" && game[tick].states[i] != 0 &&
                std::bit_cast<float>(game[tick].values[i]) >= 200.0f && mem.f32(words[i].address) < 200.0f) {
                shown_close_early.push_back(tick);
            }
        }
    };
    present(static_cast<int>(turn - kFirst + 1), kPresentedRate, at_tick, at_frame);
    EXPECT_EQ(shown_close_early, std::vector<std::size_t>{turn - 2});
    std::vector<std::int32_t> game_kinds;
    for (std::size_t tick = kFirst; tick <= turn; ++tick) {
        game_kinds.push_back(static_cast<std::int32_t>(game[tick].values[kind]));
    }
    EXPECT_EQ(kinds, game_kinds);
}

}  // namespace throw_presentation_test
