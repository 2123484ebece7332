#pragma once
// Every player's shadow: a model on the ground below the player, tilted to the ground and
// shrinking as the player rises.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION22_SHADOWS(F, ALIAS)           \
    /* a0 player n (1-4). */                       \
    F(velm_s22_shadow_init, 0x801C59B4, 0xA8)      \
    /* a0 player n (1-4), a1 player object. */     \
    F(velm_s22_shadow_draw_one, 0x801C5A5C, 0x2F0) \
    /* a0 player n (1-4). */                       \
    F(velm_s22_shadow_draw, 0x801C5D4C, 0x6C)

VELM_SECTION_FUNCTIONS(section22, VELM_SECTION22_SHADOWS)
