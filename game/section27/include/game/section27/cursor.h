#pragma once
// The aiming cursor: its step over the player's 3 x 3 panels, a move of 40 units in four steps of
// 10 once the stick passes its threshold, and the stick move no routine calls.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION27_CURSOR(F, ALIAS)                        \
    /* a0 player p, a1 the point to move (f32 x, y). */        \
    F(velm_s27_cursor_step, 0x801C5C14, 0x36C)                 \
    /* a0 player p, a1 the point to move; nothing calls it. */ \
    F(velm_s27_cursor_stick_move, 0x801C5F80, 0x21C)

VELM_SECTION_FUNCTIONS(section27, VELM_SECTION27_CURSOR)
