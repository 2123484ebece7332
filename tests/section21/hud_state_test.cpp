// The HUD's tick side: clock digits, laps booked with their best lap and flash, the place digits'
// growth and the start countdown with its three sounds, through the phase timer as the race's
// update runs them.
#include "game/section21/hud_state.h"
#include "game/section21/addresses.h"
#include "game/section21/race_state.h"
#include "section21_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace hud_state_test {

using namespace game::section21;
using section21_test::kNoEffect;
using section21_test::Section21Test;

using Row = std::array<std::int16_t, 6>;
constexpr std::int16_t kSeparatorOne = 10;
constexpr std::int16_t kSeparatorTwo = 11;

class HudState : public Section21Test {
protected:
    HudState() {
        mem.set_s16(kDigitScratch + 2, kSeparatorOne);
        mem.set_s16(kDigitScratch + 8, kSeparatorTwo);
    }
    Row row(std::uint32_t address) const {
        Row out{};
        for (std::uint32_t i = 0; i < 6; ++i) {
            out[i] = mem.s16(address + 2 * i);
        }
        return out;
    }
    static Row digits(std::int16_t m, std::int16_t t, std::int16_t s, std::int16_t d) {
        return {m, kSeparatorOne, t, s, kSeparatorTwo, d};
    }
};

struct DigitCase {
    std::uint32_t ticks;
    Row cells;
};

class TicksToDigits : public HudState, public ::testing::WithParamInterface<DigitCase> {};

TEST_P(TicksToDigits, GivesMinutesTensSecondsAndTenthsAndLeavesTheSeparators) {
    call(velm_s21_ticks_to_digits, {GetParam().ticks});
    EXPECT_EQ(row(kDigitScratch), GetParam().cells);
}

INSTANTIATE_TEST_SUITE_P(Counts, TicksToDigits,
                         ::testing::Values(DigitCase{0, {0, kSeparatorOne, 0, 0, kSeparatorTwo, 0}},
                                           DigitCase{1199, {0, kSeparatorOne, 5, 9, kSeparatorTwo, 9}},
                                           DigitCase{1200, {1, kSeparatorOne, 0, 0, kSeparatorTwo, 0}},
                                           DigitCase{6000, {5, kSeparatorOne, 0, 0, kSeparatorTwo, 0}},
                                           DigitCase{1234, {1, kSeparatorOne, 0, 1, kSeparatorTwo, 7}},
                                           DigitCase{32767, {27, kSeparatorOne, 1, 8, kSeparatorTwo, 3}}));

TEST_F(HudState, ALapBookedAt400SetsTheBestLapItsRowAndTheFlashInOneTick) {
    velm_s21_player racer = player(2);
    racer.lap_time = 400;
    racer.best_lap = 0x7FFF;
    racer.lap_done = 1;
    racer.race_time = 2345;
    call(velm_s21_clock_digits_update);
    EXPECT_EQ(racer.best_lap, 400);
    EXPECT_EQ(row(kLapDigits + 2 * kDigitRowSize), digits(0, 2, 0, 0));
    EXPECT_EQ(racer.lap_time, 0);
    EXPECT_EQ(racer.lap_done, 0);
    EXPECT_EQ(racer.lap_flash, 40);
    // A player still racing never gets a race-time row.
    EXPECT_EQ(row(kRaceTimeDigits + 2 * kDigitRowSize), (Row{}));
}

TEST_F(HudState, ASlowerLapKeepsTheBestAndAPlayerWithoutALapKeepsEverything) {
    player(0).lap_time = 500;
    player(0).best_lap = 450;
    player(0).lap_done = 1;
    player(1).lap_time = 77;
    player(1).best_lap = 450;
    player(1).lap_flash = 3;
    call(velm_s21_clock_digits_update);
    EXPECT_EQ(player(0).best_lap, 450);
    EXPECT_EQ(row(kLapDigits), digits(0, 2, 5, 0));
    EXPECT_EQ(player(1).lap_time, 77);
    EXPECT_EQ(player(1).best_lap, 450);
    EXPECT_EQ(player(1).lap_flash, 3);
    EXPECT_EQ(row(kLapDigits + kDigitRowSize), (Row{}));
}

TEST_F(HudState, APlacedPlayersRowsShowTheRaceTimeAndTheBestLapEveryTick) {
    velm_s21_player placed = player(3);
    placed.place = 2;
    placed.race_time = 40000;  // unsigned: 33 minutes 20 seconds
    placed.lap_time = 333;
    placed.best_lap = 600;
    mem.set_u16(kRaceClock, 1234);
    call(velm_s21_clock_digits_update);
    EXPECT_EQ(row(kRaceClockDigits), digits(1, 0, 1, 7));
    EXPECT_EQ(row(kRaceTimeDigits + 3 * kDigitRowSize), digits(33, 2, 0, 0));
    EXPECT_EQ(placed.best_lap, 333);
    EXPECT_EQ(row(kLapDigits + 3 * kDigitRowSize), digits(0, 1, 6, 6));
    EXPECT_EQ(placed.lap_time, 333);
    placed.lap_time = 1;
    call(velm_s21_clock_digits_update);
    EXPECT_EQ(row(kLapDigits + 3 * kDigitRowSize), digits(0, 0, 0, 0));
}

TEST_F(HudState, ThePlaceDigitGrowsFromTwentyFourToThirtyTwoOncePlaced) {
    player(1).place = 3;
    std::vector<std::int16_t> grown;
    for (int tick = 0; tick < 10; ++tick) {
        call(velm_s21_place_grow_update);
        grown.push_back(mem.s16(kPlaceGrow + 2));
        EXPECT_EQ(mem.s16(kPlaceGrow), 24);
    }
    // The first tick counts up from the zero the area starts with.
    EXPECT_EQ(grown, (std::vector<std::int16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    player(1).place = 0;
    call(velm_s21_place_grow_update);
    player(1).place = 3;
    grown.clear();
    for (int tick = 0; tick < 10; ++tick) {
        call(velm_s21_place_grow_update);
        grown.push_back(mem.s16(kPlaceGrow + 2));
    }
    EXPECT_EQ(grown, (std::vector<std::int16_t>{25, 26, 27, 28, 29, 30, 31, 32, 32, 32}));
}

TEST_F(HudState, TheCountdownShowsItsStagesAndPlaysEachSoundOnce) {
    mem.set_s16(kPhase, kPhaseSetUpWait);
    mem.set_s16(kPhaseTimer, 0);
    std::vector<std::pair<std::int16_t, std::int32_t>> sounds;  // timer, effect
    for (int tick = 0; tick < 80; ++tick) {
        clear_effect();
        call(velm_s21_mini_801C9B00);
        call(velm_s21_countdown_update);
        const std::int16_t t = mem.s16(kPhaseTimer);
        const std::int16_t stage = mem.s16(kCountdownStage);
        if (mem.s16(kPhase) == kPhaseCountdown) {
            const std::int16_t expected = t > 40 ? 0 : t > 20 ? 1 : t > 0 ? 2 : 3;
            EXPECT_EQ(stage, expected) << t;
        } else {
            EXPECT_EQ(stage, 3) << t;
        }
        if (last_effect() != kNoEffect) {
            sounds.emplace_back(t, last_effect());
        }
    }
    EXPECT_EQ(sounds, (std::vector<std::pair<std::int16_t, std::int32_t>>{{40, 232}, {20, 232}, {0, 265}}));
    EXPECT_EQ(mem.s32(kCountdownBeeps), 3);
}

TEST_F(HudState, BeforeTheCountdownAndPastItsEndTheStageStays) {
    struct Case {
        std::int16_t phase;
        std::int16_t timer;
    };
    for (const Case& c : {Case{0, 30}, Case{-2, 0}, Case{1, -1}}) {
        mem.set_s16(kPhase, c.phase);
        mem.set_s16(kPhaseTimer, c.timer);
        mem.set_s16(kCountdownStage, 7);
        clear_effect();
        call(velm_s21_countdown_update);
        EXPECT_EQ(mem.s16(kCountdownStage), 7) << c.phase << " " << c.timer;
        EXPECT_EQ(last_effect(), kNoEffect);
    }
}

}  // namespace hud_state_test
