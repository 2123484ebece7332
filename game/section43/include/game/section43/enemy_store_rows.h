#pragma once
// Section 43's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): the swallowed wanderer's sink and shrink, the grazer's turns, and the
// puff's speed and fade, each a fixed step a tick. The glides, pulls, swells and settles (approaches
// by the overlay's doubles), the copies of a scale and of the heading, the vent's shake and the
// puff's growth take terms of the section's native home.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION43_ENEMY_STORE_ROWS(X)        \
    /* Kind 322 swallowed: sinking, shrinking. */ \
    X(0x8022DB80, 0, 160, 18, 0, 0, 0.0)          \
    X(0x8022DBBC, 0, 24, 18, 0, 0, 0.0)           \
    /* Kind 323 turning 3 a frame. */             \
    X(0x8022E218, 1, 4, 19, 0, 0, 0.0)            \
    X(0x8022E264, 1, 4, 19, 0, 0, 0.0)            \
    /* Kind 397: its speed and its fade. */       \
    X(0x8022EF84, 1, 0, 18, 0, 0, 0.0)            \
    X(0x8022EFE8, 1, 88, 18, 0, 0, 0.0)
