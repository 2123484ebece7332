// The game's set-up over globals a previous game left: every one at its starting value, the
// course copied from the game state, and both copies of the set-up doing the same.
#include "game/section24/game_setup.h"
#include "section24_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace game_setup_test {

using namespace game::section24;

class GameSetup : public section24_test::Section24Test, public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(GameSetup, StartsEveryGlobalAfresh) {
    for (const std::uint32_t word :
         {kLeaveCountdown, kPhaseTimer, kPhase, kPlayTime, kCommandWord, kListening, kGoalCount}) {
        mem.set_s32(word, 0x5A5A);
    }
    mem.set_s32(kGameStateCourse, 1);
    call(get_function(GetParam()));
    EXPECT_EQ(mem.s32(kLeaveCountdown), 0);
    EXPECT_EQ(mem.s32(kCourse), 1);
    EXPECT_EQ(mem.s32(kPhaseTimer), 20);
    EXPECT_EQ(mem.s32(kPhase), 0);
    EXPECT_EQ(mem.s32(kPlayTime), 0);
    EXPECT_EQ(mem.s32(kCommandWord), -1);
    EXPECT_EQ(mem.s32(kListening), 0);
    EXPECT_EQ(mem.s32(kGoalCount), 0);
}

INSTANTIATE_TEST_SUITE_P(Copies, GameSetup, ::testing::Values(0x801C97A8u, 0x801C97D4u),
                         [](const auto& info) { return info.index == 0 ? "First" : "Second"; });

}  // namespace game_setup_test
