#pragma once
// Section 35's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): each moves its field by a step per tick, a constant or a double of
// the overlay's data, or turns it by a step the shorter way. The marker's bob and its leap's fall
// keep recipes of their own in the section's native home.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION35_ENEMY_STORE_ROWS(X)                                                \
    /* Kind 429: the particle's steering of heading and pitch, its spin, its shrink. */   \
    X(0x8021D8D0, 1, 4, 19, 0, 0, 0.0)                                                    \
    X(0x8021D900, 1, 12, 19, 0, 0, 0.0)                                                   \
    X(0x8021D944, 0, 20, 19, 0, 0, 0.0)                                                   \
    X(0x8021DA40, 1, 88, 18, 0, 0, 0.0)                                                   \
    /* Kind 430: the shot's growth on each axis. */                                       \
    X(0x8021DD18, 0, 24, 18, 0, 0, 0.0)                                                   \
    X(0x8021DD1C, 0, 32, 18, 0, 0, 0.0)                                                   \
    X(0x8021DD20, 0, 28, 18, 0, 0, 0.0)                                                   \
    /* Kind 433: the bob's fading amplitude, the leap's shrink. */                        \
    X(0x8021E384, 1, 88, 18, 0, 0, 0.0)                                                   \
    X(0x8021E464, 1, 88, 18, 0, 0, 0.0)                                                   \
    /* Kind 434: the remains' model and part shrinks. */                                  \
    X(0x8021E61C, 0, 24, 18, 0, 0, 0.0)                                                   \
    X(0x8021E67C, 1, 88, 18, 0, 0, 0.0)                                                   \
    /* Kind 428: the approach's and the charge's speeds, the riser attack's turns, the */ \
    /* hops' and the marker jump's turns. */                                              \
    X(0x8021F0F4, 1, 0, 18, 0, 0, 0.0)                                                    \
    X(0x8021F244, 1, 0, 18, 0, 0, 0.0)                                                    \
    X(0x8021F8F4, 0, 16, 19, 0, 0, 0.0)                                                   \
    X(0x8021F99C, 1, 4, 19, 0, 0, 0.0)                                                    \
    X(0x802200F0, 0, 16, 19, 0, 0, 0.0)                                                   \
    X(0x80220870, 0, 16, 19, 0, 0, 0.0)
