#pragma once
// Section 11's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): each turns its angle toward a heading, by a fixed step or as the
// library's turn toward the player, or slows or grows its field by a fixed step a tick. The
// circling, diving, growing and wobbling stores take terms of the section's native home.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION11_ENEMY_STORE_ROWS(X)                                                  \
    /* Kind 318: the look-around, the steered charge, the chase and the tip-over. */        \
    X(0x8022D92C, 0, 16, 19, 0, 0, 0.0)                                                     \
    X(0x8022DA38, 1, 4, 19, 0, 0, 0.0)                                                      \
    X(0x8022DC44, 1, 4, 19, 0, 0, 0.0)                                                      \
    X(0x8022DE40, 0, 12, 19, 0, 0, 0.0)                                                     \
    /* Kind 319: the bob's angle, the aim and the spin of its fall. */                      \
    X(0x8022E28C, 1, 88, 19, 0, 0, 0.0)                                                     \
    X(0x8022E580, 1, 4, 19, 0, 0, 0.0)                                                      \
    X(0x8022EA54, 0, 12, 19, 0, 0, 0.0)                                                     \
    /* The splitting family: the part's swelling, the chase's heading, the recoil. */       \
    X(0x8022F0CC, 1, 92, 18, 0, 0, 0.0)                                                     \
    X(0x8022F10C, 1, 4, 19, 0, 0, 0.0)                                                      \
    X(0x8022F164, 1, 0, 18, 0, 0, 0.0)                                                      \
    /* Kind 309's entrance and kind 310's orbit and drop: the heading toward the player. */ \
    X(0x8022FAC8, 1, 4, 19, 0, 0, 0.0)                                                      \
    X(0x802300DC, 1, 4, 19, 0, 0, 0.0)                                                      \
    X(0x802301B4, 1, 4, 19, 0, 0, 0.0)
