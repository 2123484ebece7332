#pragma once
// The players' buttons in play: A slides the tile under the cursor, B takes the last move back;
// computer players press A through the same button word the kernel fills for humans.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION25_PUZZLE_BUTTONS(F, ALIAS)  \
    /* a0 player. */                             \
    F(velm_s25_computer_press, 0x801C4654, 0xD0) \
    /* a0 player, a1 record. */                  \
    F(velm_s25_player_buttons, 0x801C4D8C, 0x154)

VELM_SECTION_FUNCTIONS(section25, VELM_SECTION25_PUZZLE_BUTTONS)
