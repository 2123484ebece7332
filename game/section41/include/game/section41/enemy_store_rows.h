#pragma once
// Section 41's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): the rolling kinds' speeds and roll step, which change by a fixed step
// a tick, and their yaws and rolls, which turn the shorter way. The struck carrier's, the chain
// segment's and the scaling prop's stores take terms of the section's native home.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION41_ENEMY_STORE_ROWS(X)                                      \
    /* Kind 274: the speed's steps, the yaw and the roll. */                    \
    X(0x8022DBBC, 1, 0, 18, 0, 0, 0.0)                                          \
    X(0x8022DC18, 1, 0, 18, 0, 0, 0.0)                                          \
    X(0x8022DD1C, 0, 16, 19, 0, 0, 0.0)                                         \
    X(0x8022DD38, 0, 12, 19, 0, 0, 0.0)                                         \
    /* Kind 275 rolling. */                                                     \
    X(0x8022E3C0, 1, 0, 18, 0, 0, 0.0)                                          \
    X(0x8022E434, 1, 0, 18, 0, 0, 0.0)                                          \
    X(0x8022E4DC, 1, 0, 18, 0, 0, 0.0)                                          \
    X(0x8022E514, 0, 16, 19, 0, 0, 0.0)                                         \
    X(0x8022E544, 0, 12, 19, 0, 0, 0.0)                                         \
    /* Kind 275 aiming: the recoil's roll step and speed, the yaw, the roll. */ \
    X(0x8022EC58, 1, 88, 18, 0, 0, 0.0)                                         \
    X(0x8022EC70, 1, 0, 18, 0, 0, 0.0)                                          \
    X(0x8022ED18, 0, 16, 19, 0, 0, 0.0)                                         \
    X(0x8022ED58, 0, 12, 19, 0, 0, 0.0)                                         \
    /* Kind 275 charging: the spin's yaw, the charge's speed, the roll. */      \
    X(0x8022EEFC, 0, 16, 19, 0, 0, 0.0)                                         \
    X(0x8022EF68, 1, 0, 18, 0, 0, 0.0)                                          \
    X(0x8022F090, 0, 12, 19, 0, 0, 0.0)
