// The phase timer step: the phases' lengths from the set-up's start, the clocks that count only
// while the timer runs in the race, the unplaced players' place at the race's end, and the phase
// that counts on past the leave phase.
#include "game/section21/race_state.h"
#include "game/section21/addresses.h"
#include "section21_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>

namespace race_state_test {

using namespace game::section21;
using section21_test::Section21Test;

class PhaseTimer : public Section21Test {
protected:
    void start(std::int16_t phase, std::int16_t timer) const {
        mem.set_s16(kPhase, phase);
        mem.set_s16(kPhaseTimer, timer);
    }
    void tick() { call(velm_s21_mini_801C9B00); }
    // Each player's place, lap time and race time, distinct per player.
    void plant_players(const std::array<std::int16_t, 4>& places) const {
        for (std::int32_t n = 0; n < 4; ++n) {
            player(n).place = places[n];
            player(n).lap_time = static_cast<std::uint16_t>(100 + 10 * n);
            player(n).race_time = static_cast<std::uint16_t>(1000 + 100 * n);
        }
    }
};

TEST_F(PhaseTimer, ThePhasesLastTheirTicksFromTheSetUpOnAndTheLeavePhaseCountsOn) {
    start(0, 60);
    std::map<std::int16_t, int> ticks_in;
    // The phase a tick's work runs in is the one the step leaves.
    for (int t = 0; t < 60 + 66 + 6001 + 61 + 81 + 1 + 2; ++t) {
        tick();
        ++ticks_in[mem.s16(kPhase)];
    }
    EXPECT_EQ(ticks_in[0], 60);
    EXPECT_EQ(ticks_in[1], 66);
    EXPECT_EQ(ticks_in[2], 6001);
    EXPECT_EQ(ticks_in[3], 61);
    EXPECT_EQ(ticks_in[4], 81);
    EXPECT_EQ(ticks_in[5], 1);
    EXPECT_EQ(ticks_in[6], 1);
    EXPECT_EQ(ticks_in[7], 1);
    EXPECT_EQ(mem.s16(kPhase), 7);
    EXPECT_EQ(mem.s16(kPhaseTimer), 0);
}

struct ExpiryCase {
    std::int16_t phase;
    std::int16_t next_phase;
    std::int16_t timer;
};

class PhaseExpiry : public PhaseTimer, public ::testing::WithParamInterface<ExpiryCase> {};

TEST_P(PhaseExpiry, TheTickThatFindsTheTimerAtZeroMovesOnAndLoadsTheNextLengthCountingNothing) {
    const ExpiryCase& c = GetParam();
    start(c.phase, 0);
    mem.set_u16(kRaceClock, 777);
    plant_players({0, 0, 0, 0});
    tick();
    EXPECT_EQ(mem.s16(kPhase), c.next_phase);
    EXPECT_EQ(mem.s16(kPhaseTimer), c.timer);
    EXPECT_EQ(mem.u16(kRaceClock), 777);
    EXPECT_EQ(player(1).lap_time, 110);
    EXPECT_EQ(player(1).race_time, 1100);
}

INSTANTIATE_TEST_SUITE_P(EveryPhase, PhaseExpiry,
                         ::testing::Values(ExpiryCase{0, 1, 65}, ExpiryCase{1, 2, 6000}, ExpiryCase{2, 3, 60},
                                           ExpiryCase{3, 4, 80}, ExpiryCase{4, 5, 0}, ExpiryCase{5, 6, 0},
                                           ExpiryCase{9, 10, 0},
                                           // A negative phase is above the table when taken unsigned.
                                           ExpiryCase{-1, 0, 0}));

TEST_F(PhaseTimer, InTheRaceTheClockAndTheUnplacedPlayersTimesCountWhileTheTimerRuns) {
    start(kPhaseRace, 2);
    mem.set_u16(kRaceClock, 0xFFFF);  // an unsigned clock wraps
    plant_players({0, 3, 0, 5});
    tick();
    tick();
    EXPECT_EQ(mem.s16(kPhaseTimer), 0);
    EXPECT_EQ(mem.u16(kRaceClock), 1);
    const std::array<std::uint16_t, 4> laps{102, 110, 122, 130};
    const std::array<std::uint16_t, 4> races{1002, 1100, 1202, 1300};
    for (std::int32_t n = 0; n < 4; ++n) {
        EXPECT_EQ(player(n).lap_time, laps[n]) << n;
        EXPECT_EQ(player(n).race_time, races[n]) << n;
    }
}

TEST_F(PhaseTimer, OutsideTheRaceOnlyTheTimerCounts) {
    for (const std::int16_t phase : {0, 1, 3, 4}) {
        start(phase, 5);
        mem.set_u16(kRaceClock, 40);
        plant_players({0, 0, 0, 0});
        tick();
        EXPECT_EQ(mem.s16(kPhaseTimer), 4) << phase;
        EXPECT_EQ(mem.u16(kRaceClock), 40) << phase;
        EXPECT_EQ(player(0).lap_time, 100) << phase;
        EXPECT_EQ(player(3).race_time, 1300) << phase;
    }
}

TEST_F(PhaseTimer, TheRacesEndPlacesEveryoneStillRacingFifthAndKeepsTheOthersPlaces) {
    start(kPhaseRace, 0);
    plant_players({0, 2, 0, 1});
    tick();
    EXPECT_EQ(player(0).place, kPlaceDidNotFinish);
    EXPECT_EQ(player(1).place, 2);
    EXPECT_EQ(player(2).place, kPlaceDidNotFinish);
    EXPECT_EQ(player(3).place, 1);
}

}  // namespace race_state_test
