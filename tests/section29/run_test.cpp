// Section 29's whole game of four computer players from one seed, as the game plays it: game
// mode 11 loaded by the kernel's first game process, the entry's scene, the walk-in with the
// penalty numbers, ready, play with the scores shown, finish, results and the leave back to the
// first game process. Two runs end alike and reach no function that is not translated yet, the
// second with frames drawn twice after some ticks; and the board the set-up leaves: 36 panels
// around the board centre, each number on four of them, the penalties 4, 5 and 6 worth their
// negatives, their three objects, the companions and the cursors at the centre.
#include "run_fixture.h"
#include "test_support/minigame_game_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

namespace section29_run_test {

using namespace game::section29;
using namespace twin_throwing_run;

TEST_F(Section29Run, FourComputersThrowFromOneSeedToTheSameEndEveryRun) {
    const ThrowingResult first = play();
    ASSERT_TRUE(first.outcome.handed_back) << first.outcome.ticks << " ticks";
    const test_support::PhaseRuns runs = test_support::phase_runs(first.phases);
    ASSERT_GE(runs.size(), 6u);
    // Frames drawn again in the walk-in before and while the penalty numbers show, in play with
    // scores and gains, in the finish, in the results and in the leave.
    const std::size_t play_starts = 111;
    const std::vector<std::size_t> redraw_after = {20,
                                                   60,
                                                   play_starts + 40,
                                                   play_starts + 200,
                                                   first.phases.size() - 150,
                                                   first.phases.size() - 60,
                                                   first.phases.size() - 5};
    ThrowingResult second;
    {
        Section29Run again;
        second = again.play(redraw_after);
    }
    ASSERT_NO_FATAL_FAILURE(test_support::expect_the_same_game(first, second, redraw_after));
    EXPECT_EQ(first.ending, second.ending);
    test_support::expect_back_on_the_choice(first);
    EXPECT_GT(first.outcome.draws, 36u);

    ASSERT_NO_FATAL_FAILURE(expect_the_twins_phases(runs));

    // Ranks follow the scores: each player's rank is the number of players who scored more.
    std::vector<std::int32_t> winners;
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        std::int32_t above = 0;
        for (std::uint32_t q = 0; q < kPlayerCount; ++q) {
            above += first.ending[1 + 3 * q] > first.ending[1 + 3 * p] ? 1 : 0;
        }
        EXPECT_EQ(first.ending[2 + 3 * p], above) << p;
        if (above == 0) {
            winners.push_back(kCharacters[p]);
        }
    }
    // Throws sound 216 at the level an effect starts with; a landing on a panel at rest sounds
    // nothing (no throw of this run lands on a busy one, which sounds 243).
    EXPECT_EQ(first.sounds, second.sounds);
    expect_the_twins_sounds(first, {{216, 128}}, winners);
}

// After the first tick the set-up's work stands.
TEST_F(Section29Run, TheSetUpLaysTheSharedBoardAroundItsCentre) {
    bool checked = false;
    play_through(
        [] { return std::vector<std::int32_t>{}; }, {},
        [&] {
            checked = true;
            std::array<int, 9> on_panels{};
            for (std::uint32_t i = 0; i < kPanelCount; ++i) {
                const std::uint32_t n = kFirstPanelRecord + i;
                const std::int32_t number = mem.s16(kPanelOrder + 2 * i) % 9 + 1;
                const float x = (kCentreX - static_cast<float>(kHalfExtent)) + 50.0f * static_cast<float>(i % 6);
                const float y = 50.0f * static_cast<float>(i / 6) + (kCentreY - static_cast<float>(kHalfExtent));
                ASSERT_GE(number, 1);
                ++on_panels[static_cast<std::size_t>(number - 1)];
                EXPECT_EQ(object(n).state, 1) << i;
                EXPECT_EQ(item_of(n, 1, 0), 2949 + number) << i;
                EXPECT_EQ(object(n).view_x, x) << i;
                EXPECT_EQ(object(n).view_y, y) << i;
                EXPECT_EQ(object(n).rotation_y, 180.0f) << i;
                const velm_s29_panel_record panel{mem, panel_address(i)};
                EXPECT_EQ(panel.x, x) << i;
                EXPECT_EQ(panel.y, y) << i;
                EXPECT_EQ(panel.value, number >= 4 && number <= 6 ? -number : number) << i;
            }
            EXPECT_EQ(on_panels, (std::array<int, 9>{4, 4, 4, 4, 4, 4, 4, 4, 4}));
            // With the option word 0 the penalties are 4, 5 and 6, each shown by its panel's model.
            for (std::uint32_t n = 0; n < 3; ++n) {
                EXPECT_EQ(mem.s16(kPenaltyNumbers + 2 * n), static_cast<std::int16_t>(4 + n));
                EXPECT_EQ(item_of(kFirstPenaltyRecord + n, 1, 0), static_cast<std::int32_t>(2953 + n));
                for (std::uint32_t axis = 0; axis < 3; ++axis) {
                    EXPECT_EQ(object(kFirstPenaltyRecord + n).position(axis),
                              static_cast<float>(penalty_place(n, axis)));
                }
            }
            constexpr std::uint32_t kScaleBits[kPlayerCount] = {0x3FD33333, 0x3FA66666, 0x40000000, 0x3FD33333};
            for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
                const auto c = static_cast<std::uint32_t>(kCharacters[p]);
                const auto companion = object(kFirstCompanionRecord + p);
                EXPECT_EQ(item_of(kFirstCompanionRecord + p, 1, 0), 775);
                EXPECT_EQ(std::bit_cast<std::uint32_t>(companion.scale_x.get()), kScaleBits[p]) << p;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(companion.scale_z.get()), kScaleBits[p]) << p;
                EXPECT_EQ(companion.view_x, lane_x(p));
                EXPECT_EQ(companion.view_y, 5.0f);
                const auto cursor = object(48 + p);
                EXPECT_EQ(item_of(48 + p, 1, 0), static_cast<std::int32_t>(2959 + c));
                EXPECT_EQ(cursor.view_x, kCentreX);
                EXPECT_EQ(cursor.view_y, kCentreY);
                EXPECT_EQ(cursor.view_z, 20.0f);
                EXPECT_EQ(item_of(p, 1, 0), model_item(c));
                EXPECT_EQ(object(p).view_x, lane_x(p));
                EXPECT_EQ(object(p).view_y, 0.0f);
                // A computer has chosen its first target before its figure was made.
                const velm_s29_player_record player{mem, player_address(p)};
                EXPECT_EQ(player.play_frames, 600);
                EXPECT_EQ(player.computer, 1);
                EXPECT_GE(player.target_panel, 0);
                EXPECT_LT(player.target_panel, static_cast<std::int16_t>(kPanelCount));
                EXPECT_EQ(velm_s29_throw_record(mem, throw_address(p)).target, -1);
            }
            // No lane objects: their set-up is never called.
            EXPECT_EQ(object(8).state, 0);
            EXPECT_EQ(item_of(52, 1, 0), 2966);
            EXPECT_EQ(object(52).view_z, 0.0f);
            EXPECT_EQ(object(52).scale_x, 1.0f);
        });
    EXPECT_TRUE(checked);
}

}  // namespace section29_run_test
