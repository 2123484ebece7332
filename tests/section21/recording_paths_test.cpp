// The instruction streams of the race state's and the exit's routines over every path: each under
// the lockstep stand-in, with the calls reporting their callee and the flag the race's rules give.
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section21/race_exit.h"
#include "game/section21/race_state.h"
#include "recording_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace recording_paths_test {

using namespace game::section21;
namespace s0 = game::section00;
using section21_test::Calls;
using section21_test::RecordingTest;

class RaceStatePaths : public RecordingTest {
protected:
    RaceStatePaths() : RecordingTest({fn::velm_s21_mini_801C9B00, fn::velm_s21_exit_to_mode}) {}
};

TEST_F(RaceStatePaths, ThePhaseTimerStepOnEveryPhaseAndTimerCarriesNoTagAndNoCall) {
    for (const std::int16_t phase : {0, 1, 2, 3, 4, 5, 6, -3}) {
        for (const std::int16_t timer : {0, 1, 40}) {
            mem.set_s16(kPhase, phase);
            mem.set_s16(kPhaseTimer, timer);
            for (std::int32_t n = 0; n < 4; ++n) {
                player(n).place = static_cast<std::int16_t>(n % 2);
            }
            run([&] { call(velm_s21_mini_801C9B00); });
            EXPECT_TRUE(tagged_stores().empty());
            EXPECT_TRUE(calls().empty());
        }
    }
}

TEST_F(RaceStatePaths, TheExitReportsItsSixCallsInOrderWithTheFlagDropped) {
    for (const std::uint8_t argument : {1, 2}) {
        mem.set_u32(s0::kGameMode, 2);
        mem.set_u8(s0::kGameModeBytes + 2, argument);
        run([&] { call(velm_s21_exit_to_mode); });
        EXPECT_EQ(
            calls(),
            (Calls{
                {0x8002889C, 0}, {0x80028878, 0}, {0x800288EC, 0}, {0x800314CC, 0}, {0x800314B4, 0}, {0x80044330, 0}}));
        EXPECT_TRUE(tagged_stores().empty());
    }
}

}  // namespace recording_paths_test
