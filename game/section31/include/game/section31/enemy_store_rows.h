#pragma once
// Section 31's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): each speeds, slows, turns, shrinks or grows its field by a step per
// tick from the value the field held. The native home takes the rest: the scale copies of the
// defeats, the yaws set to a heading just turned, the headings turned by the game's turn helpers,
// the size ramps, the climb's second spin, and two stores it records nothing for.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION31_ENEMY_STORE_ROWS(X)                                                     \
    /* Kinds 277 and 279: the wander's speeds and turn, the lunge's and the back-off's */      \
    /* slowing, the defeat's shrink. */                                                        \
    X(0x8021D89C, 1, 0, 18, 0, 0, 0.0)                                                         \
    X(0x8021D914, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x8021D950, 1, 0, 18, 0, 0, 0.0)                                                         \
    X(0x8021DC80, 1, 0, 18, 0, 0, 0.0)                                                         \
    X(0x8021E1B4, 1, 0, 18, 0, 0, 0.0)                                                         \
    X(0x8021E264, 0, 24, 18, 0, 0, 0.0)                                                        \
    /* Kind 278: the drift's speeds and pitch, the recoils' slowing, the shrink; then kind */  \
    /* 279's growth out of the ground. */                                                      \
    X(0x8021E518, 1, 0, 18, 0, 0, 0.0)                                                         \
    X(0x8021E5DC, 1, 12, 19, 0, 0, 0.0)                                                        \
    X(0x8021E618, 1, 0, 18, 0, 0, 0.0)                                                         \
    X(0x8021ECAC, 1, 0, 18, 0, 0, 0.0)                                                         \
    X(0x8021F290, 1, 0, 18, 0, 0, 0.0)                                                         \
    X(0x8021F420, 0, 24, 18, 0, 0, 0.0)                                                        \
    X(0x8021F680, 0, 28, 18, 0, 0, 0.0)                                                        \
    X(0x8021F6EC, 0, 28, 18, 0, 0, 0.0)                                                        \
    /* Kinds 269 and 270: the bob phase, the rocking defeat, the circle's turn and spin. */    \
    X(0x8021FDD8, 1, 12, 19, 0, 0, 0.0)                                                        \
    X(0x80220324, 0, 20, 19, 0, 0, 0.0)                                                        \
    X(0x802205E8, 1, 12, 19, 0, 0, 0.0)                                                        \
    X(0x802207E4, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x80220A14, 0, 16, 19, 0, 0, 0.0)                                                        \
    X(0x80220B5C, 0, 20, 19, 0, 0, 0.0)                                                        \
    /* Kind 271: the spiral's turn and spin, the dive's spins, speeds and tilt, the squash; */ \
    /* the climb's spin is the native home's. */                                               \
    X(0x80220E90, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x80220EA8, 0, 16, 19, 0, 0, 0.0)                                                        \
    X(0x80221048, 0, 16, 19, 0, 0, 0.0)                                                        \
    X(0x802211BC, 1, 0, 18, 0, 0, 0.0)                                                         \
    X(0x8022131C, 0, 16, 19, 0, 0, 0.0)                                                        \
    X(0x80221324, 0, 12, 25, 0, 0x80223970, 360.0)                                             \
    X(0x8022134C, 1, 0, 18, 0, 0, 0.0)                                                         \
    X(0x80221404, 1, 0, 18, 0, 0, 0.0)                                                         \
    X(0x802215B0, 0, 16, 19, 0, 0, 0.0)                                                        \
    X(0x80221624, 0, 24, 18, 0, 0, 0.0)                                                        \
    X(0x80221634, 0, 28, 25, 0, 0x80223978, 3.0)                                               \
    /* Kind 281: the dash and the flattening. */                                               \
    X(0x80222040, 1, 0, 18, 0, 0, 0.0)                                                         \
    X(0x80222440, 0, 24, 18, 0, 0, 0.0)                                                        \
    /* Kind 282: the look-around's heading, the flight up and its spin. */                     \
    X(0x80222750, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x8022367C, 0, 160, 18, 0, 0, 0.0)                                                       \
    X(0x8022368C, 0, 16, 19, 0, 0, 0.0)
