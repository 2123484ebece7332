#pragma once
// Section 42's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): the chasers' speeds, which change by a fixed step a tick, lines; their
// headings, yaws and the flier's x rotation, turns the shorter way. The chasers' turns toward the
// player and the shrinking object's scale take terms of the section's native home.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION42_ENEMY_STORE_ROWS(X)                                                  \
    /* Kind 364: its dash, its heading turned, its yaw and speed after a wall, its chase */ \
    /* speed, its yaw and x rotation. */                                                    \
    X(0x8022D938, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x8022DA00, 1, 4, 19, 0, 0, 0.0)                                                      \
    X(0x8022DCB8, 0, 16, 19, 0, 0, 0.0)                                                     \
    X(0x8022DD0C, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x8022DD5C, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x8022DD88, 0, 16, 19, 0, 0, 0.0)                                                     \
    X(0x8022DDB8, 0, 12, 19, 0, 0, 0.0)                                                     \
    /* Kind 365: its dash, its chase and recoil speeds, its yaw. */                         \
    X(0x8022E1B4, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x8022E27C, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x8022E2B4, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x8022E3A0, 0, 16, 19, 0, 0, 0.0)
