#pragma once
// The players' set-up before the first tick: each player's object with its models, sprite and HUD
// images at its start slot, and its record cleared.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION22_PLAYER_SETUP(F, ALIAS)         \
    /* a0 player i (0-3). */                          \
    F(velm_s22_player_record_reset, 0x801C60D0, 0xA8) \
    /* a0 player n (1-4), a1 character. */            \
    F(velm_s22_player_init, 0x801C6178, 0x2EC)

VELM_SECTION_FUNCTIONS(section22, VELM_SECTION22_PLAYER_SETUP)
