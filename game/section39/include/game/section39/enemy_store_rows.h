#pragma once
// Section 39's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): each moves its field by a step a tick or turns it toward the player
// the shorter way. The section's native home keeps the rest: the scales eased toward a target,
// the waves of the entrance and the rise, the spins whose step a counter shrinks, the turns that
// settle on exactly 0, the shakes, and the copies of a scale x or a heading.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION39_ENEMY_STORE_ROWS(X)                                                     \
    /* Kind 475's shrinking uniform scale; kind 476's. */                                      \
    X(0x8021DA1C, 1, 88, 18, 0, 0, 0.0)                                                        \
    X(0x8021DBAC, 1, 88, 18, 0, 0, 0.0)                                                        \
    /* Kind 472's charge: the aim's heading and pitch, the model's pitch, the dive's speed. */ \
    X(0x8021E4CC, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x8021E4EC, 1, 12, 19, 0, 0, 0.0)                                                        \
    X(0x8021E508, 0, 12, 19, 0, 0, 0.0)                                                        \
    X(0x8021E5BC, 1, 0, 18, 0, 0, 0.0)                                                         \
    /* Kind 472's knockdown: the fall's growing scale x. */                                    \
    X(0x8021EAD8, 0, 24, 18, 0, 0, 0.0)                                                        \
    /* Kind 472's hop: the heading toward the player, the jump's and the brake's speed. */     \
    X(0x8021EC18, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x8021ED28, 1, 0, 18, 0, 0, 0.0)                                                         \
    X(0x8021EDF0, 1, 0, 18, 0, 0, 0.0)
