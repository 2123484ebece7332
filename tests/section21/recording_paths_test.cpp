// The instruction streams of the race state's and the exit's routines over every path: each under
// the lockstep stand-in, with the calls reporting their callee and the flag the race's rules give.
#include "game/section00/scene_reset.h"
#include "game/section00/screen_fade.h"
#include "game/section00/sound_interface.h"
#include "game/section21/hud_state.h"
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

namespace recording_paths_test {

class HudStatePaths : public RecordingTest {
protected:
    HudStatePaths()
        : RecordingTest({fn::velm_s21_ticks_to_digits, fn::velm_s21_clock_digits_update, fn::velm_s21_place_grow_update,
                         fn::velm_s21_countdown_update}) {}
};

constexpr std::uint32_t kToDigits = fn::velm_s21_ticks_to_digits;

TEST_F(HudStatePaths, TheClockDigitsKeepTheConversionsResultOnEveryKindOfPlayer) {
    // Placed with a shorter lap, placed with a longer one, a lap booked, a lap not yet done.
    player(0).place = 1;
    player(0).lap_time = 90;
    player(0).best_lap = 120;
    player(1).place = 5;
    player(1).lap_time = 150;
    player(1).best_lap = 120;
    player(2).lap_done = 1;
    player(2).lap_time = 300;
    player(2).best_lap = 0x7FFF;
    run([&] { call(velm_s21_clock_digits_update); });
    EXPECT_EQ(calls(),
              (Calls{{kToDigits, 1}, {kToDigits, 1}, {kToDigits, 1}, {kToDigits, 1}, {kToDigits, 1}, {kToDigits, 1}}));
    EXPECT_TRUE(tagged_stores().empty());
    for (std::int32_t n = 0; n < 4; ++n) {
        player(n).lap_done = 1;
        player(n).place = 0;
    }
    run([&] { call(velm_s21_clock_digits_update); });
    EXPECT_EQ(calls().size(), 5u);
}

TEST_F(HudStatePaths, ThePlaceGrowthAndTheCountdownOnEveryStageReportOnlyTheirSounds) {
    player(0).place = 1;
    mem.set_s16(kPlaceGrow, 32);
    player(1).place = 2;
    mem.set_s16(kPlaceGrow + 2, 30);
    run([&] { call(velm_s21_place_grow_update); });
    EXPECT_TRUE(calls().empty());
    struct Case {
        std::int16_t phase;
        std::int16_t timer;
        std::int32_t beeps;
        Calls calls;
    };
    const Calls sound{{0x800444C0, 0}};
    for (const Case& c :
         {Case{0, 9, 0, {}}, Case{1, 50, 0, {}}, Case{1, 40, 0, sound}, Case{1, 30, 1, {}}, Case{1, 20, 1, sound},
          Case{1, 0, 2, sound}, Case{1, 0, 3, {}}, Case{1, -4, 0, {}}, Case{2, 100, 3, {}}}) {
        mem.set_s16(kPhase, c.phase);
        mem.set_s16(kPhaseTimer, c.timer);
        mem.set_s32(kCountdownBeeps, c.beeps);
        run([&] { call(velm_s21_countdown_update); });
        EXPECT_EQ(calls(), c.calls) << c.phase << " " << c.timer;
        EXPECT_TRUE(tagged_stores().empty());
    }
    run([&] { call(velm_s21_ticks_to_digits, {4321}); });
}

}  // namespace recording_paths_test
