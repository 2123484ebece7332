#pragma once
// Section 4's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): each slows, speeds or turns its field by a fixed step per tick.
// The sites where kinds 297 to 299 store are not listed: the layer has no terms for them, and
// the two-path slowings of kind 341 and the look-around of kind 346 keep recipes of their own
// that leave those kinds out.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION04_ENEMY_STORE_ROWS(X)                                           \
    /* Kind 341: the back-off speeds up by 1 a tick. */                              \
    X(0x8021E030, 1, 0, 18, 0, 0, 0.0)                                               \
    /* Kind 342: the approach and the give-up slow by 2 a tick. */                   \
    X(0x8021E970, 1, 0, 18, 0, 0, 0.0)                                               \
    X(0x8021EA44, 1, 0, 18, 0, 0, 0.0)                                               \
    /* Kind 343: the spin of 30 degrees a tick about the roll axis. */               \
    X(0x8021EF44, 0, 20, 19, 0, 0, 0.0)                                              \
    /* Kinds 266 and 267: watching, landed, pushed and knocked-away slowings. */     \
    X(0x8021F2EC, 1, 0, 18, 0, 0, 0.0)                                               \
    X(0x8021F5B4, 1, 0, 18, 0, 0, 0.0)                                               \
    X(0x8021F720, 1, 0, 18, 0, 0, 0.0)                                               \
    X(0x8021FACC, 1, 0, 18, 0, 0, 0.0)                                               \
    X(0x8021FD24, 1, 0, 18, 0, 0, 0.0)                                               \
    X(0x8021FFE0, 1, 0, 18, 0, 0, 0.0)                                               \
    X(0x8022012C, 1, 0, 18, 0, 0, 0.0)                                               \
    X(0x80220818, 1, 0, 18, 0, 0, 0.0)                                               \
    /* Kind 346: the heading turned 10 degrees a tick back and toward the player. */ \
    X(0x80223054, 1, 4, 19, 0, 0, 0.0)                                               \
    X(0x802231D4, 1, 4, 19, 0, 0, 0.0)                                               \
    /* Kind 347: the U-turn's rate, turned angle and heading, the scan, the spin. */ \
    X(0x80223BB8, 1, 92, 18, 0, 0, 0.0)                                              \
    X(0x80223BD4, 1, 88, 18, 0, 0, 0.0)                                              \
    X(0x80223BE8, 1, 4, 19, 0, 0, 0.0)                                               \
    X(0x80223D3C, 1, 4, 19, 0, 0, 0.0)                                               \
    X(0x80224258, 1, 4, 19, 0, 0, 0.0)
