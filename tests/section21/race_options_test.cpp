// The race's set-up: the options copied from the game state, the computer drivers' look-ahead
// level by option and course, the course a save cannot push out of range, and the race state's
// starting values written without touching their neighbours.
#include "game/section21/race_options.h"
#include "game/section00/progress_record.h"
#include "game/section21/addresses.h"
#include "game/section21/hud_state.h"
#include "section21_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace race_options_test {

using namespace game::section21;
using game::section00::velm_game_state;
using section21_test::Section21Test;

constexpr std::int16_t kEarlierLevel = 99;

class RaceOptions : public Section21Test {
protected:
    void options(std::int32_t a, std::int32_t b) const {
        velm_game_state state{mem};
        state.minigame_option_a = a;
        state.minigame_option_b = b;
        mem.set_s16(kCpuLookahead, kEarlierLevel);
    }
};

struct LevelCase {
    std::int32_t option_b;
    std::int32_t course;
    std::int16_t level;
};

class LookaheadLevel : public RaceOptions, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LookaheadLevel, ComesFromTheSecondOptionAndTheCourseOrStaysAsItWas) {
    const LevelCase& c = GetParam();
    for (const guest_func load : {velm_s21_options_load, velm_s21_options_reload}) {
        options(c.course, c.option_b);
        call(load);
        EXPECT_EQ(mem.s16(kCpuLookahead), c.level);
        EXPECT_EQ(mem.s16(kCourse), c.course);
        EXPECT_EQ(mem.s16(kOptionB), static_cast<std::int16_t>(c.option_b));
    }
}

INSTANTIATE_TEST_SUITE_P(Options, LookaheadLevel,
                         ::testing::Values(LevelCase{0, 0, 14}, LevelCase{0, 1, 14}, LevelCase{0, 3, 14},
                                           LevelCase{1, 0, 17}, LevelCase{1, 1, 18}, LevelCase{1, 2, 18},
                                           LevelCase{1, 3, 18}, LevelCase{2, 0, kEarlierLevel},
                                           LevelCase{-1, 2, kEarlierLevel},
                                           // Only the low halfword of the option counts.
                                           LevelCase{0x10001, 1, 18}));

TEST_F(RaceOptions, TheLoadClearsTheExitCountdownAndTheReloadLeavesIt) {
    options(2, 0);
    mem.set_s32(kExitCountdown, 9);
    call(velm_s21_options_reload);
    EXPECT_EQ(mem.s32(kExitCountdown), 9);
    call(velm_s21_options_load);
    EXPECT_EQ(mem.s32(kExitCountdown), 0);
}

TEST_F(RaceOptions, TheOtherVariantAnswersFifteenOrTwentyWhateverTheCourse) {
    struct Case {
        std::int32_t option_b;
        std::int16_t level;
        std::int32_t result;
    };
    for (const Case& c : {Case{0, 15, 15}, Case{1, 20, 20}, Case{3, kEarlierLevel, 20}}) {
        options(3, c.option_b);
        EXPECT_EQ(call(velm_s21_options_load_alt).s_v0(), c.result) << c.option_b;
        EXPECT_EQ(mem.s16(kCpuLookahead), c.level) << c.option_b;
        EXPECT_EQ(mem.s16(kCourse), 3);
    }
}

TEST_F(RaceOptions, ACourseOutsideTheFourFromASaveRunsCourseZeroAndSaysSo) {
    for (const std::int32_t course : {4, -1, 0x7FFF}) {
        options(course, 1);
        testing::internal::CaptureStderr();
        call(velm_s21_options_load);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(mem.s16(kCourse), 0) << course;
        EXPECT_EQ(mem.s16(kCpuLookahead), 17) << course;
        EXPECT_NE(said.find("course " + std::to_string(static_cast<std::int16_t>(course))), std::string::npos) << said;
    }
}

TEST_F(RaceOptions, TheStateResetWritesTheStartValuesAndLeavesTheNeighbours) {
    // Every byte of the globals' area holds a value of its own first.
    for (std::uint32_t a = 0x801CC9E0; a < 0x801CD040; ++a) {
        mem.set_u8(a, static_cast<std::uint8_t>(a * 7 + 3));
    }
    const std::uint32_t view_x = mem.u32(kViewX);
    const std::int16_t course = mem.s16(kCourse);
    call(velm_s21_race_state_reset);
    EXPECT_EQ(mem.s16(kViewCount), 4);
    EXPECT_EQ(mem.s16(kNextPlace), 1);
    EXPECT_EQ(mem.s16(kDebugMeter), 0);
    EXPECT_EQ(mem.s16(kContactsBegun), 0);
    EXPECT_EQ(mem.s16(kComputerCount), 0);
    EXPECT_EQ(mem.s16(kPhase), 0);
    EXPECT_EQ(mem.s16(kPhaseTimer), 60);
    EXPECT_EQ(mem.u16(kRaceClock), 0);
    EXPECT_EQ(mem.s16(kCountdownStage), 0);
    EXPECT_EQ(mem.s32(kCountdownBeeps), 0);
    EXPECT_EQ(mem.s32(kWinnerCheered), 0);
    EXPECT_EQ(mem.u32(kViewX), view_x);
    EXPECT_EQ(mem.s16(kCourse), course);
    EXPECT_EQ(mem.u8(kPhase - 1), static_cast<std::uint8_t>((kPhase - 1) * 7 + 3));
    EXPECT_EQ(mem.u8(kPhaseTimer + 2), static_cast<std::uint8_t>((kPhaseTimer + 2) * 7 + 3));
}

TEST_F(RaceOptions, BothEntriesOfTheSetUpLoadTheOptionsAndResetTheState) {
    for (const std::uint32_t entry : {fn::velm_s21_setup, 0x801C93D0u}) {
        options(1, 1);
        mem.set_s16(kPhase, 7);
        mem.set_s32(kExitCountdown, 3);
        call().call_at(entry);
        EXPECT_EQ(mem.s16(kCourse), 1);
        EXPECT_EQ(mem.s16(kCpuLookahead), 18);
        EXPECT_EQ(mem.s16(kPhase), 0);
        EXPECT_EQ(mem.s16(kPhaseTimer), 60);
        EXPECT_EQ(mem.s32(kExitCountdown), 0);
    }
}

}  // namespace race_options_test
