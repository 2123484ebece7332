#pragma once
// The steps of the targets a hit removes: a multiple of 11 gives way to a burst and a common target
// to a hit effect in the tick the shot hits it; a multiple of 31 spins for 19 ticks first.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_TARGET_REMOVAL(F, ALIAS)         \
    /* a0 target slot, a1 its object, a2 its record. */ \
    F(velm_s24_target11_step, 0x801C61F4, 0x3C)         \
    /* a0 target slot, a1 its object, a2 its record. */ \
    F(velm_s24_target31_step, 0x801C63C0, 0xC0)         \
    /* a0 target slot, a1 its object, a2 its record. */ \
    F(velm_s24_common_target_step, 0x801C6480, 0x3C)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_TARGET_REMOVAL)
