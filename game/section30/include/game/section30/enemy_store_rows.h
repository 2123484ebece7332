#pragma once
// Section 30's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): each speeds or slows its field by a step per tick, or turns it by a
// step the shorter way. The follower's yaw delay line and the burrower's wobble and yaw keep
// recipes of their own in the section's native home.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION30_ENEMY_STORE_ROWS(X)                                                  \
    /* Kind 348: the patrol's turn, brake and yaw, the charge's speed. */                   \
    X(0x8021DBC4, 1, 4, 19, 0, 0, 0.0)                                                      \
    X(0x8021DBF4, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x8021DCA0, 0, 16, 19, 0, 0, 0.0)                                                     \
    X(0x8021DF44, 1, 0, 18, 0, 0, 0.0)                                                      \
    /* Kind 349: the spin of its death. */                                                  \
    X(0x8021E7B0, 0, 16, 19, 0, 0, 0.0)                                                     \
    /* Kind 350: the opening run's speeds and yaw, the patrol, the charge, the spin. */     \
    X(0x8021EA4C, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x8021EA80, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x8021EB08, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x8021EC80, 0, 16, 19, 0, 0, 0.0)                                                     \
    X(0x8021EE5C, 1, 4, 19, 0, 0, 0.0)                                                      \
    X(0x8021EE8C, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x8021EFB8, 0, 16, 19, 0, 0, 0.0)                                                     \
    X(0x8021F210, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x8021F548, 0, 16, 19, 0, 0, 0.0)                                                     \
    /* Kind 351: the patrol, the attack run's speeds, swerve and yaw, the spin. */          \
    X(0x8021F948, 1, 4, 19, 0, 0, 0.0)                                                      \
    X(0x8021F978, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x8021FAA4, 0, 16, 19, 0, 0, 0.0)                                                     \
    X(0x8021FD18, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x8021FD7C, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x8021FEFC, 1, 4, 19, 0, 0, 0.0)                                                      \
    X(0x8021FF38, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x8021FFB8, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x8022003C, 0, 16, 19, 0, 0, 0.0)                                                     \
    X(0x802201F0, 0, 16, 19, 0, 0, 0.0)                                                     \
    /* Kind 320: the rise and fall's amplitude and roll, its speeds, its turn, its spin. */ \
    X(0x80220AE4, 1, 8, 18, 0, 0, 0.0)                                                      \
    X(0x80220B5C, 0, 20, 19, 0, 0, 0.0)                                                     \
    X(0x80220B9C, 0, 20, 19, 0, 0, 0.0)                                                     \
    X(0x80220BD4, 1, 8, 18, 0, 0, 0.0)                                                      \
    X(0x80220C70, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x80220CDC, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x80220E84, 1, 0, 18, 0, 0, 0.0)                                                      \
    X(0x80220ED0, 1, 4, 19, 0, 0, 0.0)                                                      \
    X(0x80221070, 0, 20, 19, 0, 0, 0.0)
