#pragma once
// Section 37's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): each moves its field by a step per tick, turns it the shorter way,
// scales it by a double of the overlay's data or closes on a target by such a double's fraction.
// The heights' waves, the rider's growth toward its double and the copies of the scale and yaw
// are terms of the section's native home; the spin and yaw rates that a counter or a recorded
// rate drives are its changes of these rows' terms.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way, 25 a close on the target by the double's fraction, 30 a scaling by the
// double), value register, the game double's address, target
#define VELM_SECTION37_ENEMY_STORE_ROWS(X)                                                        \
    /* Kind 448: the released missile's speed, its homing heading, its spin rate and roll. */     \
    X(0x8021D948, 1, 0, 18, 0, 0, 0.0)                                                            \
    X(0x8021D98C, 1, 4, 19, 0, 0, 0.0)                                                            \
    X(0x8021DA2C, 1, 88, 30, 0, 0x80221990, 0.0)                                                  \
    X(0x8021DA54, 0, 20, 19, 0, 0, 0.0)                                                           \
    /* Kind 449: the growth's scale closing on 1, its part scale growing and withering, its */    \
    /* scale shrinking toward 0, its pitch toward the player. */                                  \
    X(0x8021DBC4, 0, 24, 25, 0, 0x802219A8, 1.0)                                                  \
    X(0x8021DC08, 1, 88, 18, 0, 0, 0.0)                                                           \
    X(0x8021DC78, 1, 88, 18, 0, 0, 0.0)                                                           \
    X(0x8021DCAC, 0, 24, 25, 0, 0x802219B0, 0.0)                                                  \
    X(0x8021DEA4, 0, 12, 19, 0, 0, 0.0)                                                           \
    /* Kind 451: the vanishing rider's part scale falling by its step. */                         \
    X(0x8021E544, 1, 88, 18, 0, 0, 0.0)                                                           \
    /* Kind 453: the defeat effect's scale closing on 7 by its fraction, its scale and part */    \
    /* scale shrinking by their steps, its yaw and x-axis angle turned by its spin rate. */       \
    X(0x8021EAC4, 0, 24, 25, 0, 0x80221A00, 7.0)                                                  \
    X(0x8021EAF0, 0, 24, 18, 0, 0, 0.0)                                                           \
    X(0x8021EB18, 1, 88, 18, 0, 0, 0.0)                                                           \
    X(0x8021EBE8, 0, 16, 19, 0, 0, 0.0)                                                           \
    X(0x8021EBFC, 0, 12, 19, 0, 0, 0.0)                                                           \
    /* Kind 446, state 2: the cruise's braking, the charge's speed, the second rise's braking, */ \
    /* the heading toward the player. */                                                          \
    X(0x8021F2BC, 1, 0, 18, 0, 0, 0.0)                                                            \
    X(0x8021F5C4, 1, 0, 18, 0, 0, 0.0)                                                            \
    X(0x8021F688, 1, 0, 18, 0, 0, 0.0)                                                            \
    X(0x8021F7FC, 1, 4, 19, 0, 0, 0.0)                                                            \
    /* State 3: the heading spun by the turn rate. */                                             \
    X(0x8021FB74, 1, 4, 19, 0, 0, 0.0)                                                            \
    /* State 4: the landing's braking, the heading and the yaw toward the player. */              \
    X(0x8021FE18, 1, 0, 18, 0, 0, 0.0)                                                            \
    X(0x8021FF30, 1, 4, 19, 0, 0, 0.0)                                                            \
    X(0x8021FFA8, 0, 16, 19, 0, 0, 0.0)                                                           \
    /* State 5: the heading toward the player. */                                                 \
    X(0x8022011C, 1, 4, 19, 0, 0, 0.0)                                                            \
    /* State 6: the spinning rise's and the descent's heights, the yaw spun by the spin rate, */  \
    /* the heading toward the player. */                                                          \
    X(0x8022051C, 0, 160, 18, 0, 0, 0.0)                                                          \
    X(0x80220714, 0, 160, 18, 0, 0, 0.0)                                                          \
    X(0x802207A4, 0, 16, 19, 0, 0, 0.0)                                                           \
    X(0x8022091C, 1, 4, 19, 0, 0, 0.0)
