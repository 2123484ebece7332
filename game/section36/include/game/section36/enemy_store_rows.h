#pragma once
// Section 36's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): each moves its field by a step per tick, a constant or a double of
// the overlay's data, turns it by a step the shorter way, or brings it a fraction of the way to a
// target. The creature's sway, its leap's fall and the swimmer's folded pitch keep recipes of their
// own in the section's native home.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way, 25 an approach), value register, the game double's address, target
#define VELM_SECTION36_ENEMY_STORE_ROWS(X)                                                        \
    /* Kind 436: the hopper's growth in the air; its dying flattening toward 0 and stretch */     \
    /* toward 3. */                                                                               \
    X(0x8021D828, 0, 24, 18, 0, 0, 0.0)                                                           \
    X(0x8021D82C, 0, 32, 18, 0, 0, 0.0)                                                           \
    X(0x8021D830, 0, 28, 18, 0, 0, 0.0)                                                           \
    X(0x8021DB18, 0, 24, 25, 0, 0x802228B0, 0.0)                                                  \
    X(0x8021DB1C, 0, 32, 25, 0, 0x802228B0, 0.0)                                                  \
    X(0x8021DB28, 0, 28, 25, 0, 0x802228B0, 3.0)                                                  \
    /* Kind 437: the swimmer's turns of heading and pitch, its stroke speed, its dying shrink. */ \
    X(0x8021DED0, 1, 4, 19, 0, 0, 0.0)                                                            \
    X(0x8021DF2C, 1, 4, 19, 0, 0, 0.0)                                                            \
    X(0x8021DF38, 1, 12, 19, 0, 0, 0.0)                                                           \
    X(0x8021DF6C, 1, 4, 19, 0, 0, 0.0)                                                            \
    X(0x8021DF7C, 1, 12, 19, 0, 0, 0.0)                                                           \
    X(0x8021DFC8, 1, 0, 18, 0, 0, 0.0)                                                            \
    X(0x8021E260, 0, 24, 18, 0, 0, 0.0)                                                           \
    X(0x8021E264, 0, 32, 18, 0, 0, 0.0)                                                           \
    X(0x8021E26C, 0, 28, 18, 0, 0, 0.0)                                                           \
    /* Kind 438: the charger's growth as it falls, its brake, its aim, its slowing. */            \
    X(0x8021E418, 0, 24, 18, 0, 0, 0.0)                                                           \
    X(0x8021E41C, 0, 32, 18, 0, 0, 0.0)                                                           \
    X(0x8021E420, 0, 28, 18, 0, 0, 0.0)                                                           \
    X(0x8021E4E0, 1, 0, 18, 0, 0, 0.0)                                                            \
    X(0x8021E554, 1, 4, 19, 0, 0, 0.0)                                                            \
    X(0x8021E5C8, 1, 0, 18, 0, 0, 0.0)                                                            \
    /* Kind 442: the seeker's growth, its chase's speed and sinking toward 50, its aim, its */    \
    /* spin. */                                                                                   \
    X(0x8021F130, 0, 24, 18, 0, 0, 0.0)                                                           \
    X(0x8021F134, 0, 28, 18, 0, 0, 0.0)                                                           \
    X(0x8021F138, 0, 32, 18, 0, 0, 0.0)                                                           \
    X(0x8021F250, 1, 0, 18, 0, 0, 0.0)                                                            \
    X(0x8021F284, 0, 160, 25, 0, 0x80222910, 50.0)                                                \
    X(0x8021F2B4, 1, 4, 19, 0, 0, 0.0)                                                            \
    X(0x8021F2EC, 0, 12, 19, 0, 0, 0.0)                                                           \
    /* Kind 444: the puff's shrinking model and growing scales. */                                \
    X(0x8021F5B0, 1, 88, 18, 0, 0, 0.0)                                                           \
    X(0x8021F5CC, 0, 24, 18, 0, 0, 0.0)                                                           \
    X(0x8021F5D0, 0, 32, 18, 0, 0, 0.0)                                                           \
    X(0x8021F5D8, 0, 28, 18, 0, 0, 0.0)                                                           \
    /* Kind 445: the burst's shrink. */                                                           \
    X(0x8021F6FC, 0, 24, 18, 0, 0, 0.0)                                                           \
    X(0x8021F700, 0, 28, 18, 0, 0, 0.0)                                                           \
    X(0x8021F708, 0, 32, 18, 0, 0, 0.0)
