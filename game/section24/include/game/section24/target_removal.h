#pragma once
// The steps of the targets that a hit removes at once: a multiple of 11 gives way to a burst, a
// common target to a hit effect, in the tick the shot hits it.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_TARGET_REMOVAL(F, ALIAS)         \
    /* a0 target slot, a1 its object, a2 its record. */ \
    F(velm_s24_target11_step, 0x801C61F4, 0x3C)         \
    /* a0 target slot, a1 its object, a2 its record. */ \
    F(velm_s24_common_target_step, 0x801C6480, 0x3C)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_TARGET_REMOVAL)
