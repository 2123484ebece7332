#pragma once
// The aiming cursor: its step over the 6 x 6 shared panels, a move of 40 units in four steps of
// 10 once the stick passes its threshold, and the stick move no routine calls.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION29_CURSOR(F, ALIAS)                        \
    /* a0 player p, a1 the point to move; nothing calls it. */ \
    F(velm_s29_cursor_stick_move, 0x801C615C, 0x204)           \
    /* a0 player p, a1 the point to move (f32 x, y). */        \
    F(velm_s29_cursor_step, 0x801C6360, 0x354)

VELM_SECTION_FUNCTIONS(section29, VELM_SECTION29_CURSOR)
