#pragma once
// The game loop the main thread runs for as long as the game runs, and its mode-switch step.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_GAME_LOOP(F, ALIAS)        \
    F(velm_game_loop, 0x8002787C, 0x20C)          \
    /* a0 index of the bank about to be built. */ \
    F(velm_mode_switch_step, 0x800271B0, 0x15C)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_GAME_LOOP)
