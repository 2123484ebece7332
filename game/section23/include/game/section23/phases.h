#pragma once
// The minigame's six phases (start, ready, play, end glide, result, leave) in one phase word and
// one timer, the best time a won game keeps, and the start values of the minigame's globals.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_PHASES(F, ALIAS)                 \
    F(velm_s23_record_best_time, 0x801C782C, 0x80)      \
    F(velm_s23_mini_801C78AC, 0x801C78AC, 0x164)        \
    F(velm_s23_clear_leave_countdown, 0x801C7F4C, 0x1C) \
    F(velm_s23_init_globals, 0x801C7F68, 0x124)         \
    F(velm_s23_init_state, 0x801C808C, 0x2C)            \
    ALIAS(velm_s23_init_state, 0x801C80B8, 0x2C)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_PHASES)

namespace game::section23 {

// The phase lengths the phase step gives the timer as each phase begins (a phase lasts one tick
// longer than its timer value: the tick on which the timer is found 0).
constexpr std::int32_t kStartTicks = 20;
constexpr std::int32_t kReadyTicks = 40;
constexpr std::int32_t kPlayTicks = 6000;
constexpr std::int32_t kGlideTicks = 60;
constexpr std::int32_t kResultTicks = 60;

// The game-state halfwords that keep the best time of each option; 0xFFFF is no time yet.
constexpr std::int32_t kBestTimeHalfword = 5;
constexpr std::int32_t kOptionBestTimeHalfword = 6;

}  // namespace game::section23
