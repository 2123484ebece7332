// Section 27's whole game of four computer players from one seed, as the game plays it: game
// mode 8 loaded by the kernel's first game process, the entry's scene, the walk-in, ready, play,
// finish, results and the leave back to the first game process. Two runs end alike and reach no
// function that is not translated yet, the second with frames drawn twice after some ticks; and
// the scene the set-up leaves: one panel order for all four grids around their lanes, the
// companions scaled by character, the cursors on their lanes and the stage model placed.
#include "run_fixture.h"
#include "test_support/minigame_game_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace section27_run_test {

using namespace game::section27;
using namespace twin_throwing_run;

TEST_F(Section27Run, FourComputersThrowFromOneSeedToTheSameEndEveryRun) {
    const ThrowingResult first = play();
    ASSERT_TRUE(first.outcome.handed_back) << first.outcome.ticks << " ticks";
    const test_support::PhaseRuns runs = test_support::phase_runs(first.phases);
    ASSERT_GE(runs.size(), 6u);
    // Frames drawn again in the walk-in, in play, in the finish, in the results and in the leave.
    const std::size_t play_starts = 111;
    const std::vector<std::size_t> redraw_after = {20,
                                                   play_starts + 40,
                                                   play_starts + 200,
                                                   first.phases.size() - 150,
                                                   first.phases.size() - 60,
                                                   first.phases.size() - 5};
    ThrowingResult second;
    {
        Section27Run again;
        second = again.play(redraw_after);
    }
    ASSERT_NO_FATAL_FAILURE(test_support::expect_the_same_game(first, second, redraw_after));
    EXPECT_EQ(first.ending, second.ending);
    test_support::expect_back_on_the_choice(first);
    // The set-up's shuffle alone draws nine times or more; the computers draw on in play.
    EXPECT_GT(first.outcome.draws, 9u);

    ASSERT_NO_FATAL_FAILURE(expect_the_twins_phases(runs));

    // The winners are the players who won all nine panels in the fewest frames; a winner's voice
    // delay is its character's.
    std::int32_t fewest = 0x7FFF;
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        if (first.ending[1 + 4 * p] == 9) {
            fewest = std::min(fewest, first.ending[2 + 4 * p]);
        }
    }
    ASSERT_LT(fewest, 0x7FFF) << "nobody won all nine";
    std::vector<std::int32_t> winners;
    constexpr std::int32_t kVoiceDelays[6] = {8, 20, 24, 0, 6, 0};
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        const bool wins = first.ending[1 + 4 * p] == 9 && first.ending[2 + 4 * p] == fewest;
        EXPECT_EQ(first.ending[3 + 4 * p] == 0, wins) << p;
        if (wins) {
            winners.push_back(kCharacters[p]);
            EXPECT_EQ(first.ending[4 + 4 * p], kVoiceDelays[kCharacters[p]]) << p;
        }
    }
    EXPECT_EQ(first.ending[0], winners.size() > 1 ? 1 : 0);
    // Throws sound 216 at full level; a landing that turns a panel over sounds 236 at full level
    // (no throw of this run lands on a panel that is turning or turned, which sounds 243).
    EXPECT_EQ(first.sounds, second.sounds);
    expect_the_twins_sounds(first, {{216, 255}, {236, 255}}, winners);
}

// After the first tick the set-up's work stands (the figures have taken their first walk-in step).
TEST_F(Section27Run, TheSetUpLaysOneOrderOnEveryGridAroundItsLane) {
    bool checked = false;
    play_through(
        [] { return std::vector<std::int32_t>{}; }, {},
        [&] {
            checked = true;
            std::vector<std::int16_t> order;
            for (std::uint32_t i = 0; i < kPanelsPerPlayer; ++i) {
                order.push_back(mem.s16(kPanelOrder + 2 * i));
            }
            std::vector<std::int16_t> sorted = order;
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, (std::vector<std::int16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
            for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
                for (std::uint32_t i = 0; i < kPanelsPerPlayer; ++i) {
                    const std::uint32_t n = kFirstPanelRecord + kPanelsPerPlayer * p + i;
                    const float x = lane_x(p) - 50.0f + 50.0f * static_cast<float>(i % 3);
                    const float y = lane_y(p) - 50.0f + 50.0f * static_cast<float>(i / 3);
                    EXPECT_EQ(object(n).state, 1) << n;
                    EXPECT_EQ(item_of(n, 1, 0), 2950 + order[i]) << n;
                    EXPECT_EQ(object(n).view_x, x) << n;
                    EXPECT_EQ(object(n).view_y, y) << n;
                    EXPECT_EQ(object(n).view_z, 0.0f) << n;
                    EXPECT_EQ(object(n).rotation_y, 180.0f) << n;
                    const velm_s27_panel_record panel{mem, panel_address(p, i)};
                    EXPECT_EQ(panel.x, x) << n;
                    EXPECT_EQ(panel.y, y) << n;
                    EXPECT_EQ(panel.number, order[i]) << n;
                    EXPECT_EQ(panel.state, kPanelAtRest) << n;
                }
            }
            // Companions by character: 1.3 for characters 1 and 2, 1.65 for 5, 2.0 for 4, in x and z.
            constexpr std::uint32_t kScaleBits[kPlayerCount] = {0x3FA66666, 0x3FA66666, 0x3FD33333, 0x40000000};
            for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
                const auto c = static_cast<std::uint32_t>(kCharacters[p]);
                const auto companion = object(kFirstCompanionRecord + p);
                EXPECT_EQ(item_of(kFirstCompanionRecord + p, 1, 0), 775);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(companion.scale_x.get()), kScaleBits[p]) << p;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(companion.scale_z.get()), kScaleBits[p]) << p;
                EXPECT_EQ(companion.scale_y, 1.0f) << p;  // as the records' reset leaves it
                EXPECT_EQ(companion.view_x, lane_x(p));
                EXPECT_EQ(companion.view_y, -40.0f);
                const auto cursor = object(48 + p);
                EXPECT_EQ(item_of(48 + p, 1, 0), static_cast<std::int32_t>(2959 + c));
                EXPECT_EQ(cursor.view_x, lane_x(p));
                EXPECT_EQ(cursor.view_y, lane_y(p));
                EXPECT_EQ(cursor.view_z, 20.0f);
                EXPECT_EQ(item_of(8 + p, 1, 0), 2949);
                // The figure: its character's model and the held item, sprite image and animations.
                EXPECT_EQ(item_of(p, 1, 0), model_item(c));
                EXPECT_EQ(item_of(p, 1, 1), 550);
                EXPECT_EQ(item_of(p, 3, 0), sprite_item(c));
                for (std::uint32_t i = 0; i < kAnimationEntries; ++i) {
                    EXPECT_EQ(item_of(p, 2, i), animation_item(c, i)) << p << " " << i;
                }
                EXPECT_EQ(object(p).view_x, lane_x(p));
                EXPECT_EQ(object(p).view_y, -40.0f);
                const velm_s27_player_record player{mem, player_address(p)};
                EXPECT_EQ(player.character, kCharacters[p]);
                EXPECT_EQ(player.computer, 1);
            }
            const auto stage = object(52);
            EXPECT_EQ(item_of(52, 1, 0), 2948);
            EXPECT_EQ(stage.view_y, -120.0f);
            EXPECT_EQ(stage.view_z, -420.0f);
            for (std::uint32_t axis = 0; axis < 3; ++axis) {
                EXPECT_EQ(stage.scale(axis), 1.2f) << axis;
            }
        });
    EXPECT_TRUE(checked);
}

// A save can hold any character byte: one past the six rows of the item tables takes the first
// row's items, and its companion keeps the scale the records' reset left.
TEST_F(Section27Run, ACharacterPastTheTablesTakesTheFirstRow) {
    Section27Run odd({1, 2, 5, 9});
    bool checked = false;
    odd.play_through([] { return std::vector<std::int32_t>{}; }, {},
                     [&] {
                         checked = true;
                         EXPECT_EQ(odd.item_of(3, 1, 0), model_item(0));
                         EXPECT_EQ(odd.item_of(3, 3, 0), sprite_item(0));
                         for (std::uint32_t i = 0; i < kAnimationEntries; ++i) {
                             EXPECT_EQ(odd.item_of(3, 2, i), animation_item(0, i)) << i;
                         }
                         EXPECT_EQ(odd.item_of(48 + 3, 1, 0), 2959);
                         EXPECT_EQ(odd.object(kFirstCompanionRecord + 3).scale_x, 1.0f);
                         EXPECT_EQ(odd.object(kFirstCompanionRecord + 3).scale_z, 1.0f);
                         EXPECT_EQ(velm_s27_player_record(odd.memory(), player_address(3)).character, 9);
                     });
    EXPECT_TRUE(checked);
}

}  // namespace section27_run_test
