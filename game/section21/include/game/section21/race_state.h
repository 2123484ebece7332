#pragma once
// The race's phase machine: once per tick the phase timer counts down, the race clock and the
// unplaced players' lap and race times count in the race phase, and an expired timer moves the
// race into its next phase with that phase's length.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION21_RACE_STATE(F, ALIAS) F(velm_s21_mini_801C9B00, 0x801C9B00, 0x1A0)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_RACE_STATE)

namespace game::section21 {

// The phases of the race (velm_s21_phase).
enum RacePhase : std::int16_t {
    kPhaseSetUpWait = 0,
    kPhaseCountdown = 1,
    kPhaseRace = 2,
    kPhaseFinish = 3,
    kPhaseResults = 4,
    kPhaseLeave = 5,
};

// The place of a player who did not finish the race.
constexpr std::int16_t kPlaceDidNotFinish = 5;

}  // namespace game::section21
