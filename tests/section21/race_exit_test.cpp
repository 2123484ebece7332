// Leaving the race: the white fade over the whole screen, the exit countdown, the next mode by the
// race's own mode argument, and a second call that restarts the countdown.
#include "game/section21/race_exit.h"
#include "game/section00/addresses.h"
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section21/addresses.h"
#include "section21_fixture.h"
#include "test_support/sound_recorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace race_exit_test {

using namespace game::section21;
namespace s0 = game::section00;
namespace fade = game::section00::fade;
using section21_test::Section21Test;

constexpr std::uint32_t kRaceMode = 2;

class RaceExit : public Section21Test {
protected:
    void in_race_with_argument(std::uint8_t argument) const {
        mem.set_u32(s0::kGameMode, kRaceMode);
        mem.set_u8(s0::kGameModeBytes + kRaceMode, argument);
    }
};

TEST_F(RaceExit, FadesTheWholeScreenToWhiteStopsTheMusicAndStartsTheCountdown) {
    test_support::SoundRecorder sounds{mem};
    in_race_with_argument(2);
    call(velm_s21_exit_to_mode);
    EXPECT_EQ(sounds.take(), (std::vector{test_support::HeardSound::music_stop(48)}));
    EXPECT_EQ(mem.s16(fade::kX0), 0);
    EXPECT_EQ(mem.s16(fade::kY0), 0);
    EXPECT_EQ(mem.s16(fade::kX1), 320);
    EXPECT_EQ(mem.s16(fade::kY1), 240);
    EXPECT_EQ(mem.u8(fade::kRed), 255);
    EXPECT_EQ(mem.u8(fade::kGreen), 255);
    EXPECT_EQ(mem.u8(fade::kBlue), 255);
    EXPECT_EQ(mem.u8(fade::kStep), 16);
    EXPECT_EQ(mem.s8(fade::kMode), fade::kFadingOut);
    EXPECT_EQ(mem.s32(kExitCountdown), 16);
}

TEST_F(RaceExit, TheNextModeFollowsTheRacesArgument) {
    struct Case {
        std::uint8_t argument;
        std::uint32_t mode;
        std::uint8_t mode_argument;
    };
    for (const Case& c : {Case{1, 90, 1}, Case{2, 37, 3}, Case{0, 37, 3}, Case{255, 37, 3}}) {
        in_race_with_argument(c.argument);
        call(velm_s21_exit_to_mode);
        EXPECT_EQ(mem.u32(s0::kGameMode), c.mode) << int{c.argument};
        EXPECT_EQ(mem.u8(s0::kGameModeBytes + c.mode), c.mode_argument) << int{c.argument};
    }
}

TEST_F(RaceExit, ASecondCallRestartsTheCountdownAndLeavesTheFadeRunning) {
    in_race_with_argument(2);
    call(velm_s21_exit_to_mode);
    mem.set_s16(fade::kLevel, 128);
    mem.set_s32(kExitCountdown, 5);
    mem.set_u32(s0::kGameMode, kRaceMode);
    call(velm_s21_exit_to_mode);
    EXPECT_EQ(mem.s32(kExitCountdown), 16);
    EXPECT_EQ(mem.s8(fade::kMode), fade::kFadingOut);
    EXPECT_EQ(mem.s16(fade::kLevel), 128);
}

}  // namespace race_exit_test
