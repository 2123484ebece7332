#pragma once
// The panels' turning: each frame every panel of a player turns by its step, makes the opening
// half turn at the start of the play, turns over when a throw gives it the right number and
// swings out and back to rest when a throw only jolts it.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION27_PANELS(F, ALIAS) \
    /* a0 player p. */                  \
    F(velm_s27_panels_turn, 0x801C5314, 0x2B4)

VELM_SECTION_FUNCTIONS(section27, VELM_SECTION27_PANELS)
