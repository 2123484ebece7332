#pragma once
// Section 13's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): the trap's spin and the launcher's quarter turns, which turn the
// shorter way; the trap's and the straight shot's scale x, the launcher's shaken height and its
// part's scale, lines of their own. The scale z and y that follow a scale x, the shots' turns
// toward the player and the held shot's growth take terms of the section's native home.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION13_ENEMY_STORE_ROWS(X)                                    \
    /* Kind 326 down: its spin and its scale x. */                            \
    X(0x8022D9F0, 0, 12, 19, 0, 0, 0.0)                                       \
    X(0x8022DA04, 0, 24, 18, 0, 0, 0.0)                                       \
    /* Kind 327: its quarter turns; down, its shaken height and its scale. */ \
    X(0x8022DDA4, 0, 16, 19, 0, 0, 0.0)                                       \
    X(0x8022E178, 0, 16, 19, 0, 0, 0.0)                                       \
    X(0x8022E360, 0, 160, 18, 0, 0, 0.0)                                      \
    X(0x8022E498, 1, 88, 18, 0, 0, 0.0)                                       \
    /* Kind 328: its scale x grown by its step and swelled toward 2. */       \
    X(0x8022E6A8, 0, 24, 18, 0, 0, 0.0)                                       \
    X(0x8022E710, 0, 24, 18, 0, 0, 0.0)
