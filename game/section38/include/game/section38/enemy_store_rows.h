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
    X(0x80227C88, 0, 12, 19, 0, 0, 0.0)                                            \
    /* Kind 454: the corner run's, the charge's and the slowing's speeds, the */   \
    /* heading turned on the spot. */                                              \
    X(0x8022335C, 1, 0, 18, 0, 0, 0.0)                                             \
    X(0x80223848, 1, 0, 18, 0, 0, 0.0)                                             \
    X(0x802239F0, 1, 0, 18, 0, 0, 0.0)                                             \
    X(0x802237BC, 1, 4, 19, 0, 0, 0.0)                                             \
    /* Kind 454: the circle's breathing radius and its angle. */                   \
    X(0x802244CC, 1, 88, 18, 0, 0, 0.0)                                            \
    X(0x8022450C, 1, 88, 18, 0, 0, 0.0)                                            \
    X(0x80224548, 1, 92, 19, 0, 0, 0.0)                                            \
    /* Kind 454: the rise's tip and its climb speed. */                            \
    X(0x802247AC, 0, 12, 19, 0, 0, 0.0)                                            \
    X(0x80224838, 1, 8, 18, 0, 0, 0.0)                                             \
    /* Kind 454: the weave's speed up and down, its heading turned to the */       \
    /* player. */                                                                  \
    X(0x80225F00, 1, 0, 18, 0, 0, 0.0)                                             \
    X(0x80226188, 1, 0, 18, 0, 0, 0.0)                                             \
    X(0x80226010, 1, 4, 19, 0, 0, 0.0)                                             \
    /* Kind 454: the final cycle's heading turned to the player and its tilt. */   \
    X(0x80226C2C, 1, 4, 19, 0, 0, 0.0)                                             \
    X(0x80226C60, 0, 12, 19, 0, 0, 0.0)                                            \
    /* Kinds 455 and 456: the heading turned to the player, the climb speed. */    \
    X(0x8021DB50, 1, 4, 19, 0, 0, 0.0)                                             \
    X(0x8021EBFC, 1, 4, 19, 0, 0, 0.0)                                             \
    X(0x8021DDD0, 1, 8, 18, 0, 0, 0.0)                                             \
    X(0x8021EE5C, 1, 8, 18, 0, 0, 0.0)                                             \
    /* Kind 458: the diver's pitch turned down, its scale shrinking and */         \
    /* growing. */                                                                 \
    X(0x8021FC08, 1, 12, 19, 0, 0, 0.0)                                            \
    X(0x8021FD6C, 1, 88, 18, 0, 0, 0.0)                                            \
    X(0x8021FEB0, 1, 88, 18, 0, 0, 0.0)                                            \
    /* Kind 466: the seeker's heading turned to the player. */                     \
    X(0x80220D34, 1, 4, 19, 0, 0, 0.0)                                             \
    /* Kinds 469 and 471: the glow's growing and the burst's shrinking scale. */   \
    X(0x80221D88, 1, 88, 18, 0, 0, 0.0)                                            \
    X(0x802221B0, 1, 88, 18, 0, 0, 0.0)
