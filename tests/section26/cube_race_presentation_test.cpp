// The race presented at 144 frames per second over its 20 ticks per second through the native
// minigame program and its recorder: between ticks the target cube comes forward and every cube
// turns on the race's own step (the angles wrapped into [0, 360)), at each tick every cube's
// angles, the target cube and the cursors are the game's own, and the recorder finds no stale
// shadow on the way.
#include "cube_race_run_fixture.h"
#include "game/section26/column_markers.h"
#include "test_support/minigame_presentation_checks.h"
#include "test_support/presented_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace cube_race_presentation_test {

using namespace section26_test::cube_race_run;

using test_support::kPresentedRate;

TEST_F(CubeRaceRun, At144HzTheCubesTurnAndTheTargetCubeComesOnTheRacesStepsAndLandOnEveryTick) {
    std::vector<std::vector<std::uint32_t>> game;
    {
        CubeRaceRun plain;
        game = plain.ticks_as_the_game_plays();
    }
    // Presented: the target cube's approach in phase 4 and the first second of play, where every
    // cube spins; the ticks before are played as the game plays them. Ticks count from the first
    // update tick, which the run's own start took.
    const std::size_t approach = 1 + 33 + 11 + 31 - 1;
    const std::size_t window_end = approach + 41 + 20;
    ASSERT_LT(window_end, game.size());
    const std::vector<std::uint32_t> words = moving_words();
    const std::size_t target_z = words.size() - 2 - kPlayerCount;

    start();
    run_to_update(kTickLimit);
    play(static_cast<int>(approach));
    // The cubes' angles and the target cube's depth judged against the game's two ticks alone.
    std::vector<test_support::PathWord> path_words;
    for (std::size_t i = 0; i <= target_z; ++i) {
        path_words.push_back(
            {words[i], i < target_z ? test_support::PathKind::angle : test_support::PathKind::position});
    }
    test_support::PresentedPaths paths{path_words};
    const auto judged = [&](const std::vector<std::uint32_t>& values) {
        return std::vector<std::uint32_t>(values.begin(), values.begin() + static_cast<long>(target_z) + 1);
    };
    test_support::PresentedFaults faults;
    int moving_frames = 0;
    const auto at_tick = [&](int w) {
        const std::size_t tick = approach + static_cast<std::size_t>(w);
        faults.compare_tick(tick, words, moving_values(), game[tick]);
    };
    const auto at_frame = [&](int w, double fraction) {
        const std::size_t tick = approach + static_cast<std::size_t>(w);
        paths.frame(tick, judged(moving_values()));
        const float at = std::bit_cast<float>(game[tick][target_z]);
        const float step = at - std::bit_cast<float>(game[tick - 1][target_z]);
        // The approach stops at 200 for good, where the game's next step finds z no longer below it.
        const float ahead = std::min(test_support::presented_step(at, step, fraction), kTargetCubeStop);
        const std::uint32_t expected = std::bit_cast<std::uint32_t>(ahead);
        const std::uint32_t shown = mem.u32(words[target_z]);
        moving_frames += step != 0.0f ? 1 : 0;
        // The cubes' angles: the tick's turn is at most 30 degrees, so a difference past 180 wrapped.
        for (std::size_t i = 0; i < target_z; ++i) {
            const float angle = std::bit_cast<float>(game[tick][i]);
            float turn = angle - std::bit_cast<float>(game[tick - 1][i]);
            turn = turn > 180.0f ? turn - 360.0f : turn < -180.0f ? turn + 360.0f : turn;
            const float shown_angle = test_support::presented_turn(angle, turn, fraction);
            faults.compare_frame(tick, fraction, words[i], mem.u32(words[i]),
                                 std::bit_cast<std::uint32_t>(shown_angle));
        }
        faults.compare_frame(tick, fraction, words[target_z], shown, expected);
    };
    const int ticks = static_cast<int>(window_end - approach);
    test_support::expect_presented(present(ticks, kPresentedRate, at_tick, at_frame), ticks);
    std::vector<std::vector<std::uint32_t>> game_paths;
    for (const std::vector<std::uint32_t>& values : game) {
        game_paths.push_back(judged(values));
    }
    const test_support::PathCounts counts = paths.judge(game_paths, faults);
    EXPECT_GT(counts.moving, 0);
    test_support::expect_no_faults(faults);
    EXPECT_GT(moving_frames, 0);
}

}  // namespace cube_race_presentation_test
