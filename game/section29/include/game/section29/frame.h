#pragma once
// The frame of the game: the update process the game loop runs once per game step, the phase
// routine that sequences the six phases and the leave routine that hands over to the next mode.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION29_FRAME(F, ALIAS)           \
    F(velm_s29_leave, 0x801C3680, 0x80)          \
    F(velm_s29_mini_801C378C, 0x801C378C, 0x178) \
    /* The update process. */                    \
    F(velm_s29_mini_801C7508, 0x801C7508, 0x35C)

VELM_SECTION_FUNCTIONS(section29, VELM_SECTION29_FRAME)
