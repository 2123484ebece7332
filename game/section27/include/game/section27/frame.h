#pragma once
// The frame of the game: the update process the game loop runs once per game step, the phase
// routine that sequences the six phases and the leave routine that hands over to the next mode.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION27_FRAME(F, ALIAS)           \
    F(velm_s27_leave, 0x801C3680, 0x80)          \
    F(velm_s27_mini_801C378C, 0x801C378C, 0x16C) \
    /* The update process. */                    \
    F(velm_s27_mini_801C6844, 0x801C6844, 0x34C)

VELM_SECTION_FUNCTIONS(section27, VELM_SECTION27_FRAME)
