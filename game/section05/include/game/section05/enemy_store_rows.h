#pragma once
// Section 5's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): each speeds, slows or turns its field by a fixed step a tick. The
// chain head's stores (kind 272), the fliers' pitch, rotation and scale stores and the swarm's
// height take terms of the section's native home, or none.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION05_ENEMY_STORE_ROWS(X)                                            \
    /* Kind 264: the wander's turn, the chase's speeding up and braking, the spin. */ \
    X(0x8022D880, 1, 4, 19, 0, 0, 0.0)                                                \
    X(0x8022DA64, 1, 0, 18, 0, 0, 0.0)                                                \
    X(0x8022DAA8, 1, 0, 18, 0, 0, 0.0)                                                \
    X(0x8022DC5C, 0, 16, 19, 0, 0, 0.0)                                               \
    /* Kind 265: the turn toward a new heading and the spin. */                       \
    X(0x8022DF60, 0, 16, 19, 0, 0, 0.0)                                               \
    X(0x8022E4F8, 0, 16, 19, 0, 0, 0.0)                                               \
    /* Kind 316: its circling headings and the rise's pitch speed. */                 \
    X(0x8022F870, 1, 4, 19, 0, 0, 0.0)                                                \
    X(0x8022F8D8, 1, 8, 18, 0, 0, 0.0)                                                \
    X(0x8022FB28, 1, 4, 19, 0, 0, 0.0)                                                \
    X(0x8022FBFC, 1, 4, 19, 0, 0, 0.0)                                                \
    X(0x8022FDC4, 1, 4, 19, 0, 0, 0.0)                                                \
    /* Kind 317: the circle and the spiral up. */                                     \
    X(0x80230208, 1, 4, 19, 0, 0, 0.0)                                                \
    X(0x8023031C, 1, 4, 19, 0, 0, 0.0)
