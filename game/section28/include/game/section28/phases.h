#pragma once
// The battle's recorded update: the per-tick process with its phase switch, the phase routine
// that counts the phases down and enters the next, the result decision, the early end of play and
// the routine that leaves the minigame.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION28_PHASES(F, ALIAS)                         \
    F(velm_s28_leave_minigame, 0x801C3680, 0x80)                \
    F(velm_s28_mini_801C380C, 0x801C380C, 0x268)                \
    /* v0 1 when fewer than two actors have hit points left. */ \
    F(velm_s28_few_players_left, 0x801C3A74, 0x38)              \
    F(velm_s28_mini_801C3AAC, 0x801C3AAC, 0x180)                \
    F(velm_s28_mini_801C7EF4, 0x801C7EF4, 0x37C)

VELM_SECTION_FUNCTIONS(section28, VELM_SECTION28_PHASES)
