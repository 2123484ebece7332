#pragma once
// Section 38's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): each moves its field by a step per tick or turns it by a step the
// shorter way.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION38_ENEMY_STORE_ROWS(X)                                         \
    /* Kind 460: the puff's shrinking part scale, its growth on each axis. */      \
    X(0x80220290, 1, 88, 18, 0, 0, 0.0)                                            \
    X(0x802202B4, 0, 24, 18, 0, 0, 0.0)                                            \
    X(0x802202B8, 0, 32, 18, 0, 0, 0.0)                                            \
    X(0x802202C0, 0, 28, 18, 0, 0, 0.0)                                            \
    /* Kind 462: the debris' tip. */                                               \
    X(0x802203F4, 0, 12, 19, 0, 0, 0.0)                                            \
    /* Kind 454: the stride's speed, the launch's heading turned to the player. */ \
    X(0x80222C44, 1, 0, 18, 0, 0, 0.0)                                             \
    X(0x80223DC0, 1, 4, 19, 0, 0, 0.0)                                             \
    /* The satellites' strike: yaw and pitch turned by a step. */                  \
    X(0x80221618, 0, 16, 19, 0, 0, 0.0)                                            \
    X(0x80221628, 0, 12, 19, 0, 0, 0.0)                                            \
    /* Kinds 455 and 456: the shot-down companions' sinking height. */             \
    X(0x8021E3B0, 1, 88, 18, 0, 0, 0.0)                                            \
    X(0x8021F58C, 1, 88, 18, 0, 0, 0.0)                                            \
    /* Kind 454: the defeat's sinking base and its tilt. */                        \
    X(0x80227B8C, 1, 88, 18, 0, 0, 0.0)                                            \
    X(0x80227C88, 0, 12, 19, 0, 0, 0.0)
