#pragma once
// The player driver: in the play's active frames a computer writes its input, A or B starts a
// throw at the panel under the cursor, and the stick steps the cursor; and the panel lookup under
// a point of the shared board.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION29_DRIVER(F, ALIAS)                                            \
    /* a0 player p (not read), a1 x, a2 y (float bits) -> v0 the panel, else 0. */ \
    F(velm_s29_panel_at, 0x801C4464, 0xD4)                                         \
    /* a0 player p. */                                                             \
    F(velm_s29_player_driver, 0x801C66B4, 0x16C)

VELM_SECTION_FUNCTIONS(section29, VELM_SECTION29_DRIVER)
