#pragma once
// The short-lived effects: a burst where a thrown object ends (slots 90-99) and a hit effect where
// a target is hit (slots 120-129). Each plays its model's animation once and is released when it
// ends.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_EFFECTS(F, ALIAS)     \
    /* a0 effect slot. */                    \
    F(velm_s23_burst_step, 0x801C4E50, 0x7C) \
    /* a0 effect slot. */                    \
    F(velm_s23_hit_effect_step, 0x801C57B0, 0x70)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_EFFECTS)
