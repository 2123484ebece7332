#pragma once
// The player driver: in the play's active frames a computer writes its input, A or B starts a
// throw that is judged at once, and the stick steps the cursor; and the panel lookup under a
// point of the player's board.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION27_DRIVER(F, ALIAS)                                             \
    /* a0 player p, a1 x, a2 y (float bits) -> v0 the panel there, else 0. */       \
    F(velm_s27_panel_at, 0x801C38F8, 0xF4)                                          \
    /* a0 player p, a1 its cursor record: the thrown-at panel and its judgement. */ \
    F(velm_s27_throw_resolve, 0x801C619C, 0x198)                                    \
    /* a0 player p. */                                                              \
    F(velm_s27_player_driver, 0x801C6334, 0x15C)

VELM_SECTION_FUNCTIONS(section27, VELM_SECTION27_DRIVER)
