#pragma once
// Section 40's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): the headings and the bob's pitch turned the shorter way, the speeds
// stepped by a fixed amount a tick, and the falling charger's tipping speed, tilt and lift (whose
// rates the section's native home takes from the tipping speed). The copies of a heading into the
// yaw, the sway, the pulse, the shrink and the ball's growth take terms of the section's native home.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION40_ENEMY_STORE_ROWS(X)                        \
    /* Kind 290 hovering: its heading and its bob's pitch. */     \
    X(0x8022D910, 1, 4, 19, 0, 0, 0.0)                            \
    X(0x8022D928, 1, 12, 19, 0, 0, 0.0)                           \
    /* Kind 291 rising, aiming and charging. */                   \
    X(0x8022DD4C, 1, 4, 19, 0, 0, 0.0)                            \
    X(0x8022DEC8, 1, 4, 19, 0, 0, 0.0)                            \
    X(0x8022E02C, 1, 0, 18, 0, 0, 0.0)                            \
    /* Kind 291 launching: its speeds and its turns. */           \
    X(0x8022E2DC, 1, 0, 18, 0, 0, 0.0)                            \
    X(0x8022E34C, 1, 4, 19, 0, 0, 0.0)                            \
    X(0x8022E430, 1, 4, 19, 0, 0, 0.0)                            \
    X(0x8022E460, 1, 0, 18, 0, 0, 0.0)                            \
    X(0x8022E4B8, 1, 0, 18, 0, 0, 0.0)                            \
    /* Kind 291 falling over: tipping speed, tilt and lift. */    \
    X(0x8022E7E8, 1, 88, 18, 0, 0, 0.0)                           \
    X(0x8022E808, 0, 12, 19, 0, 0, 0.0)                           \
    X(0x8022E834, 0, 160, 18, 0, 0, 0.0)                          \
    /* Kind 321 circling and chasing: its headings, its coast. */ \
    X(0x8022EFCC, 1, 4, 19, 0, 0, 0.0)                            \
    X(0x8022F238, 1, 4, 19, 0, 0, 0.0)                            \
    X(0x8022F2CC, 1, 0, 18, 0, 0, 0.0)
