// The minigame presented at 144 frames per second over its 20 ticks per second through the native
// minigame program and its recorder: between ticks each moving word moves on from the tick's value
// by the step the game moves it by (a shot's own step, the camera's change over the tick), at each
// tick every moved word is the game's own, and the recorder finds no stale shadow.
#include "course_run_fixture.h"
#include "test_support/minigame_presentation_checks.h"
#include "test_support/presented_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace course_presentation_test {

using namespace section24_test::course_run;

using test_support::kPresentedRate;
// The actor's acceleration a tick (the fixture's double).
constexpr double kSpeedUp = 0.5;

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
// the five shots fly at the targets ahead; the first end phase from its third tick (play ended on
// the 269th) until the distance and the height hold at their limits, 30 ticks into the phase, with
// the pitch still sinking; and play while the actor speeds up along C-up's command, 0.5 a tick to
// 6.0 (its animation switching to a locomotion cycle), and walks on at that speed.
const Window kWindows[] = {
    {"WhileTheShotsFly", 63, 262, {"shot"}, {}},
    {"WhileTheCameraClosesIn", 272, 300, {"camera distance", "camera height", "camera pitch"}, {}},
    {"WhileTheActorWalks", 63, 100, {"actor"}, {"actor"}, {{5, kButtonCUp}}},
};

// A word the tick moved by a step that itself rises: the actor's x or z while the tick raised its
// speed by the acceleration a (a speed that reached the target instead holds). The speed s(t) = s
// + ((t + 1) a - a) feeds the step v(t) = v + (s(t) h - s h), h the sine or cosine of the heading
// (taken in double of the single-rounded radians); the word sums the step over the ticks by its
// Newton series, y0 = v(0), y1 = v(1): (t + 1) y0 + (t + 1) t / 2 (y1 - y0) - y0.
float presented_rising_step(float at, float step, float speed, double a, double h, double t) {
    const double s = speed;
    const auto accumulated_speed = [&](double u) { return u == 0.0 ? s : s + ((u + 1.0) * a - a); };
    const auto speed_at = [&](double u) { return s + (accumulated_speed(u) - accumulated_speed(0.0)); };
    const auto product = [&](double u) { return speed_at(u) * h; };
    const auto step_at = [&](double u) { return static_cast<double>(step) + (product(u) - product(0.0)); };
    const double y0 = step_at(0.0);
    const double y1 = step_at(1.0);
    const double first = t + 1.0;
    const double second = first * (t - 0.0) / 2.0;
    const double sum = first * y0 + second * (y1 - y0) - y0;
    const double base = at;
    const double accumulated = t == 0.0 ? base : base + sum;
    const double offset = base + (accumulated - base);
    return static_cast<float>(base + (offset - base));
}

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
    std::vector<std::uint32_t> addresses;
    for (const MovingWord& word : words) {
        addresses.push_back(word.address);
    }
    // The shots judged against the game's two ticks alone, from the tick a shot is made to the
    // tick it goes.
    std::vector<test_support::PathWord> shot_words;
    std::vector<std::size_t> shots;
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (std::string{words[i].thing} == "shot") {
            shot_words.push_back({words[i].address});
            shots.push_back(i);
        }
    }
    test_support::PresentedPaths paths{shot_words};
    test_support::PresentedFaults faults;
    std::set<std::string> moved_between_ticks;
    std::set<std::string> sped_up;
    const auto at_tick = [&](int w) {
        const std::size_t tick = window.first + static_cast<std::size_t>(w);
        faults.compare_tick(tick, addresses, tick_values().values, game[tick].values);
    };
    const auto at_frame = [&](int w, double fraction) {
        const std::size_t tick = window.first + static_cast<std::size_t>(w);
        std::vector<std::uint32_t> shown;
        for (const std::size_t i : shots) {
            shown.push_back(mem.u32(words[i].address));
        }
        paths.frame(tick, shown);
        for (std::size_t i = 0; i < words.size(); ++i) {
            // A word of a free slot, or of one made or freed by the tick, has no step.
            if (game[tick].states[i] == 0 || game[tick - 1].states[i] == 0) {
                continue;
            }
            const MovingWord& word = words[i];
            const float speed = game[tick].actor_speed;
            const float before = game[tick - 1].actor_speed;
            if (word.along != Heading::none && speed < kWalkSpeed &&
                speed == static_cast<float>(static_cast<double>(before) + kSpeedUp)) {
                const double radians =
                    static_cast<float>(static_cast<double>(game[tick].actor_yaw) * kRadiansPerDegree);
                const double h = word.along == Heading::sine ? std::sin(radians) : std::cos(radians);
                const float presented = presented_rising_step(std::bit_cast<float>(game[tick].values[i]),
                                                              game[tick].steps[i], speed, kSpeedUp, h, fraction);
                sped_up.insert(word.thing);
                faults.compare_frame(tick, fraction, word.address, mem.u32(word.address),
                                     std::bit_cast<std::uint32_t>(presented));
                continue;
            }
            const std::optional<float> own = word.step_word == 0 ? std::nullopt : std::optional{game[tick].steps[i]};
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
    const int ticks = static_cast<int>(window.end - window.first);
    test_support::expect_presented(present(ticks, kPresentedRate, at_tick, at_frame), ticks);
    // The shots' values as the game leaves them, none where a slot holds no shot. A shot that hits
    // takes its step in its last tick, into the target, before it is released: its path ends there.
    std::vector<std::vector<std::uint32_t>> shot_values;
    for (std::size_t t = 0; t < game.size(); ++t) {
        std::vector<std::uint32_t>& row = shot_values.emplace_back();
        for (const std::size_t i : shots) {
            if (game[t].states[i] != 0) {
                row.push_back(game[t].values[i]);
            } else if (t > 0 && game[t - 1].states[i] != 0) {
                row.push_back(
                    std::bit_cast<std::uint32_t>(std::bit_cast<float>(game[t - 1].values[i]) + game[t - 1].steps[i]));
            } else {
                row.push_back(std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN()));
            }
        }
    }
    const test_support::PathCounts counts = paths.judge(shot_values, faults);
    EXPECT_EQ(counts.moving > 0, window.moved.contains("shot"));
    test_support::expect_no_faults(faults);
    EXPECT_EQ(moved_between_ticks, window.moved);
    EXPECT_EQ(sped_up, window.sped_up);
}

INSTANTIATE_TEST_SUITE_P(Windows, Presented, ::testing::ValuesIn(kWindows),
                         [](const ::testing::TestParamInfo<Window>& info) { return std::string(info.param.name); });

}  // namespace course_presentation_test
