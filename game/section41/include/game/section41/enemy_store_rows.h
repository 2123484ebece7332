#pragma once
// Section 41's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): the rolling kinds' speeds and roll step, which change by a fixed step
// a tick, and their rolls, which turn the shorter way; the chain segment's scale x and its bob,
// lines of their own. The rolling kinds' yaws follow their headings, the segment's scale y and z
// its scale x and its part's scale falls to a floor: those, the struck carrier's and the scaling
// prop's stores take terms of the section's native home.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION41_ENEMY_STORE_ROWS(X)                                        \
    /* Kind 274: the speed's steps and the roll. */                               \
    X(0x8022DBBC, 1, 0, 18, 0, 0, 0.0)                                            \
    X(0x8022DC18, 1, 0, 18, 0, 0, 0.0)                                            \
    X(0x8022DD38, 0, 12, 19, 0, 0, 0.0)                                           \
    /* Kind 275 rolling. */                                                       \
    X(0x8022E3C0, 1, 0, 18, 0, 0, 0.0)                                            \
    X(0x8022E434, 1, 0, 18, 0, 0, 0.0)                                            \
    X(0x8022E4DC, 1, 0, 18, 0, 0, 0.0)                                            \
    X(0x8022E544, 0, 12, 19, 0, 0, 0.0)                                           \
    /* Kind 275 aiming: the recoil's roll step and speed, the roll. */            \
    X(0x8022EC58, 1, 88, 18, 0, 0, 0.0)                                           \
    X(0x8022EC70, 1, 0, 18, 0, 0, 0.0)                                            \
    X(0x8022ED58, 0, 12, 19, 0, 0, 0.0)                                           \
    /* Kind 275 charging: the charge's speed, the roll. */                        \
    X(0x8022EF68, 1, 0, 18, 0, 0, 0.0)                                            \
    X(0x8022F090, 0, 12, 19, 0, 0, 0.0)                                           \
    /* Kind 373: the scale x grown and shrunk, the height bobbing up and down. */ \
    X(0x80230C1C, 0, 24, 18, 0, 0, 0.0)                                           \
    X(0x80230CD0, 0, 24, 18, 0, 0, 0.0)                                           \
    X(0x80230F10, 0, 160, 18, 0, 0, 0.0)                                          \
    X(0x80230F50, 0, 160, 18, 0, 0, 0.0)
