// Section 27 presented at 144 Hz (throwing_run.h): the figures' walk-in and the first
// seconds of play, where the cursors step, throws fly and panels turn over.
#include "game/section00/resource_manager.h"
#include "game/section27/addresses.h"
#include "run_fixture.h"

#include <gtest/gtest.h>

namespace section27_presentation_test {

using namespace section27_run_test;
using namespace twin_throwing_run;
namespace s0 = game::section00;
using Record = s0::objects::velm_object_record;

std::vector<MovingWord> moving_words() {
    std::vector<MovingWord> words;
    for (std::uint32_t p = 0; p < kPlayerCount; ++p) {
        words.push_back({s0::objects::record(p) + Record::kView + 8, Motion::linear});
        words.push_back({s0::objects::record(p) + Record::kRotation + 4, Motion::ticks_only});
        words.push_back({s0::objects::record(64 + p) + Record::kView + 8, Motion::walk_in, 300.0f});
        words.push_back({s0::objects::record(48 + p) + Record::kView, Motion::linear});
        words.push_back({s0::objects::record(48 + p) + Record::kView + 4, Motion::linear});
        // The thrown object: x, y and z on their way while it flies.
        const std::uint32_t thrown = s0::objects::record(60 + p);
        words.push_back({thrown + Record::kState, Motion::ticks_only});
        for (std::uint32_t axis = 0; axis < 3; ++axis) {
            words.push_back({thrown + Record::kView + 4 * axis, Motion::on_path, 0.0f, thrown + Record::kState});
        }
    }
    for (std::uint32_t n = kFirstPanelRecord; n < kFirstPanelRecord + 36; ++n) {
        words.push_back({s0::objects::record(n) + Record::kRotation + 4, Motion::angle});
    }
    return words;
}

TEST_F(Section27Run, At144HzFiguresCursorsAndPanelsMoveOnTheGamesStepsAndLandOnEveryTick) {
    const std::vector<MovingWord> words = moving_words();
    std::vector<std::vector<std::uint32_t>> game;
    {
        Section27Run plain;
        game = plain.ticks_as_the_game_plays(words);
    }
    const std::size_t from = 1;
    const int count = 200;
    const ThrowingPresentation presented = present_against(game, words, from, count);
    test_support::expect_presented(presented.presentation, count);
    test_support::expect_no_faults(presented.faults);
    // Figures and cursors stepped, companions walked in and panels turned between ticks.
    // Throws flew on their way between ticks from their launch to their landing.
    EXPECT_GT(presented.paths.moving, 0);
    EXPECT_EQ(presented.paths.off_path + presented.paths.frozen, 0);
    for (const Motion m : {Motion::linear, Motion::walk_in, Motion::angle}) {
        EXPECT_GT(presented.moving_frames[static_cast<std::size_t>(m)], 0) << static_cast<int>(m);
    }
}

}  // namespace section27_presentation_test
