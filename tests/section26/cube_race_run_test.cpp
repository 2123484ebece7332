// A whole race of four computer players from one seed, as the game plays it: game mode 7 loaded
// by the kernel's first game process, the entry's set-up, the start-up phases, play until all four
// are finished, the count-up, the results and the leave back to the first game process. Two runs
// from the same seed end alike and reach no function that is not translated yet, the second with
// frames drawn twice after some ticks: what the draw writes of the game's state (the all-nine
// timers, the count sound's flags) keeps the game's speed, so a frame with no tick before it
// changes nothing.
#include "cube_race_run_fixture.h"
#include "game/section00/model_instance.h"
#include "game/section26/column_markers.h"
#include "test_support/minigame_game_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace cube_race_run_test {

using namespace section26_test::cube_race_run;

TEST_F(CubeRaceRun, FourComputersRaceFromOneSeedToTheSameEndEveryRun) {
    const RaceResult first = race();
    ASSERT_TRUE(first.outcome.handed_back) << first.outcome.ticks << " ticks";
    const test_support::PhaseRuns runs = test_support::phase_runs(first.phases);
    ASSERT_GE(runs.size(), 12u);
    // Redraws in play, in every tick of the count-up and in the results.
    const int play_start = 1 + 33 + 11 + 31 + 41;
    const int count_up = play_start + runs[5].second + 46;
    std::vector<std::size_t> redraw_after = {static_cast<std::size_t>(play_start + 10),
                                             static_cast<std::size_t>(count_up + 40)};
    for (int t = count_up - 1; t < count_up + 9; ++t) {
        redraw_after.push_back(static_cast<std::size_t>(t));
    }
    RaceResult second;
    {
        CubeRaceRun again;
        second = again.race(redraw_after);
    }
    ASSERT_NO_FATAL_FAILURE(test_support::expect_the_same_game(first, second, redraw_after));
    EXPECT_TRUE(first.template_copied);
    EXPECT_EQ(first.scores, second.scores);
    EXPECT_EQ(first.ranks, second.ranks);
    EXPECT_EQ(first.finish_times, second.finish_times);
    EXPECT_EQ(first.shared_lead, second.shared_lead);
    test_support::expect_back_on_the_choice(first);

    // The phases as their countdowns give them, each counted with the tick that changes it.
    const std::vector<std::pair<std::int32_t, int>> opening = {{0, 1}, {1, 33}, {2, 11}, {3, 31}, {4, 41}};
    for (std::size_t k = 0; k < opening.size(); ++k) {
        EXPECT_EQ(runs[k], opening[k]) << k;
    }
    EXPECT_EQ(runs[5].first, kPhasePlay);
    const std::vector<std::pair<std::int32_t, int>> closing = {{6, 46}, {7, 9}, {8, 30}, {9, 1}, {10, 101}};
    for (std::size_t k = 0; k < closing.size(); ++k) {
        EXPECT_EQ(runs[6 + k], closing[k]) << 6 + k;
    }
    EXPECT_EQ(runs[11].first, kPhaseLeft);

    // Everybody finished; the ranks follow the scores; the shared lead when the top is shared.
    const std::int16_t top = *std::max_element(first.scores.begin(), first.scores.end());
    int leaders = 0;
    for (std::size_t p = 0; p < first.scores.size(); ++p) {
        EXPECT_EQ(first.finished[p], 1) << p;
        EXPECT_GE(first.stopped[p], 3) << p;
        EXPECT_GE(first.scores[p], 0);
        EXPECT_LE(first.scores[p], 9);
        const auto higher = std::count_if(first.scores.begin(), first.scores.end(),
                                          [&](std::int16_t s) { return s > first.scores[p]; });
        EXPECT_EQ(first.ranks[p], higher) << p;
        leaders += first.scores[p] == top ? 1 : 0;
    }
    EXPECT_EQ(first.shared_lead, leaders == 1 ? 0 : 1);
    // The target cube turns to the target face in the first tick and comes forward from the first
    // tick of phase 4 on, 50 a tick from -400 to 200 in 12 ticks, turning 30 a tick: once round.
    const std::size_t phase4 = 1 + 33 + 11 + 31;
    const float turned = first.target_turn[0];
    for (std::size_t k = 0; k < 14; ++k) {
        const int moved = std::min(static_cast<int>(k) + 1, 12);
        EXPECT_EQ(first.target_z[phase4 + k], -400.0f + 50.0f * static_cast<float>(moved)) << k;
    }
    EXPECT_EQ(first.target_z[phase4 - 1], -400.0f);
    EXPECT_EQ(first.target_turn[phase4 + 11], turned);
    EXPECT_NE(first.target_turn[phase4 + 5], turned);

    // The plan of all three cubes, met by every player alike: four nines, a shared lead.
    EXPECT_EQ(first.scores, (std::vector<std::int16_t>{9, 9, 9, 9}));
    // The set-up's draws: each plan's odds (its normal range is empty), the target face, the speed
    // set and at least five for each column of the template.
    EXPECT_GE(first.outcome.draws, 4u * 3u + 2u + 3u * 5u);
}

// Seat 0 a human who never presses: the computers finish with all nine while the human waits for
// the time-up, so the all-nine timers run in the play frames after their finish. They start at 60
// once and move one a frame that follows a tick; frames drawn twice change nothing.
TEST_F(CubeRaceRun, AllNineTimersRunInPlayFramesAtTheGamesSpeed) {
    mem.set_s32(game_state::kComputers, 0);
    const int play_start = 1 + 33 + 11 + 31 + 41;
    std::vector<std::size_t> redraw_after;
    for (int t = play_start + 250; t < play_start + 600; t += 5) {
        redraw_after.push_back(static_cast<std::size_t>(t));
    }
    const RaceResult result = race(redraw_after);
    ASSERT_TRUE(result.outcome.handed_back);
    ASSERT_NO_FATAL_FAILURE(test_support::expect_no_redraw_changes(result, redraw_after));
    EXPECT_EQ(result.most_all_nine, 3);
    // Seat 1 scores its nine in tick F; the frame after that tick starts its timer at 60 and takes
    // it to 59, and each later frame after a tick one lower, down to 0, where it stays: it never
    // starts again.
    const auto nine = std::find(result.seat1_score.begin(), result.seat1_score.end(), 9);
    ASSERT_NE(nine, result.seat1_score.end());
    const std::size_t f = static_cast<std::size_t>(nine - result.seat1_score.begin());
    EXPECT_EQ(result.seat1_all_nine[f], -1) << "the tick itself leaves the timer idle";
    for (std::size_t k = 1; k <= 70 && f + k < result.seat1_all_nine.size(); ++k) {
        EXPECT_EQ(result.seat1_all_nine[f + k], std::max(60 - static_cast<int>(k), 0)) << "tick F + " << k;
    }
    EXPECT_EQ(result.seat1_all_nine.back(), 0);
    EXPECT_EQ(result.stopped[0], kTimeUpStops) << "the human's columns stop at the time-up";
    EXPECT_LE(result.finish_times[0], 0);
    EXPECT_EQ(std::vector<std::int16_t>(result.scores.begin() + 1, result.scores.end()),
              (std::vector<std::int16_t>{9, 9, 9}));
    EXPECT_EQ(result.shared_lead, 1);

    // The time-up stops the human's three columns in tick T: the markers start in T + 1, T + 2 and
    // T + 3, each ends in the third tick after its start, and the cursor moves on after the first
    // two, 144 a time. A marker's animation stands still until its start and again from its end.
    const auto up = std::find(result.seat0_stopped.begin(), result.seat0_stopped.end(), kTimeUpStops);
    ASSERT_NE(up, result.seat0_stopped.end());
    const std::size_t t = static_cast<std::size_t>(up - result.seat0_stopped.begin());
    using States = std::array<std::int16_t, 3>;
    const std::vector<States> markers = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1},
                                         {3, 1, 1}, {3, 3, 1}, {3, 3, 2}, {3, 3, 2}};
    const float x0 = result.seat0_cursor_x[t];
    const std::vector<float> cursor = {x0, x0, x0, x0, x0 + 144.0f, x0 + 288.0f, x0 + 288.0f, x0 + 288.0f};
    for (std::size_t k = 0; k < markers.size(); ++k) {
        EXPECT_EQ(result.seat0_markers[t + k], markers[k]) << "tick T + " << k;
        EXPECT_EQ(result.seat0_cursor_x[t + k], cursor[k]) << "tick T + " << k;
        for (std::size_t c = 0; c < 3; ++c) {
            EXPECT_EQ(result.seat0_markers_paused[t + k][c], markers[k][c] != kMarkerAnimating)
                << "tick T + " << k << " column " << c;
        }
    }
}

// The set-up makes each player's three markers from their own items, the animated model 2911 on
// the base 2913 with the animation 2912, in their places, the animation standing still until the
// column's stop starts it: by the first update tick none has moved.
TEST_F(CubeRaceRun, TheSetUpMakesEachMarkerFromItsItemsWithItsAnimationStandingStill) {
    for (std::uint32_t k = 0; k < 3u * static_cast<std::uint32_t>(kPlayerCount * kColumns); ++k) {
        mem.set_f32(kMarkerPlaces + 4 * k, 10.0f * static_cast<float>(k) + 0.5f);
    }
    start();
    ASSERT_GT(run_to_update(200), 0);
    const auto item_of = [&](const s0::objects::velm_object_record& marker, std::uint32_t k, std::uint32_t e) {
        return std::int32_t{s0::asset_records(mem)[mem.u16(marker.list(k) + 2 * e)].id};
    };
    for (std::uint32_t p = 0; p < static_cast<std::uint32_t>(kPlayerCount); ++p) {
        for (std::uint32_t c = 0; c < static_cast<std::uint32_t>(kColumns); ++c) {
            SCOPED_TRACE(testing::Message() << "player " << p << " column " << c);
            const s0::objects::velm_object_record marker = object(marker_slot(p, c));
            EXPECT_EQ(marker.state, 1);
            EXPECT_EQ(item_of(marker, 1, 0), 2911);
            EXPECT_EQ(item_of(marker, 1, 1), 2913);
            EXPECT_EQ(item_of(marker, 2, 0), 2912);
            const s0::velm_model_instance model{mem, marker.part_handle(0)};
            EXPECT_NE(model.flags & s0::velm_model_instance::kPaused, 0);
            EXPECT_EQ(model.time, 0.0f);
            for (std::uint32_t axis = 0; axis < 3; ++axis) {
                EXPECT_EQ(marker.position(axis), mem.f32(kMarkerPlaces + 12 * (3 * p + c) + 4 * axis)) << axis;
            }
        }
    }
}

}  // namespace cube_race_run_test
