#pragma once
// Section 34's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): each moves its field by a step per tick or turns it by a step the
// shorter way.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION34_ENEMY_STORE_ROWS(X)                                           \
    /* Kind 416: the puff's shrinking part scale, its growth on each axis. */        \
    X(0x80220788, 1, 88, 18, 0, 0, 0.0)                                              \
    X(0x802207AC, 0, 24, 18, 0, 0, 0.0)                                              \
    X(0x802207B0, 0, 32, 18, 0, 0, 0.0)                                              \
    X(0x802207B8, 0, 28, 18, 0, 0, 0.0)                                              \
    /* Kind 418: the debris' tip. */                                                 \
    X(0x802208EC, 0, 12, 19, 0, 0, 0.0)                                              \
    /* Kind 410: the stride's speed. */                                              \
    X(0x8022309C, 1, 0, 18, 0, 0, 0.0)                                               \
    /* Kinds 411 and 412: the orbit's radius and angle, each companion's. */         \
    X(0x8021DB8C, 1, 88, 18, 0, 0, 0.0)                                              \
    X(0x8021DBE8, 1, 92, 19, 0, 0, 0.0)                                              \
    X(0x8021ED04, 1, 88, 18, 0, 0, 0.0)                                              \
    X(0x8021ED60, 1, 92, 19, 0, 0, 0.0)                                              \
    /* Kinds 411 and 412: the return's climb speed and eased height. */              \
    X(0x8021DEAC, 1, 8, 18, 0, 0, 0.0)                                               \
    X(0x8021F354, 1, 8, 18, 0, 0, 0.0)                                               \
    X(0x8021DF6C, 0, 160, 18, 0, 0, 0.0)                                             \
    X(0x8021F40C, 0, 160, 18, 0, 0, 0.0)                                             \
    /* Kind 412: the charge's turn back (yaw and braking) and its yaw. */            \
    X(0x8021F108, 1, 0, 18, 0, 0, 0.0)                                               \
    /* Kinds 411 and 412: the shot-down companions' sinking height. */               \
    X(0x8021E48C, 1, 88, 18, 0, 0, 0.0)                                              \
    X(0x8021FA84, 1, 88, 18, 0, 0, 0.0)                                              \
    /* The satellites' strike: yaw and pitch turned by a step. */                    \
    X(0x80221994, 0, 16, 19, 0, 0, 0.0)                                              \
    X(0x802219A8, 0, 12, 19, 0, 0, 0.0)                                              \
    /* Kind 410: the defeat's sinking base and its tilt. */                          \
    X(0x80228488, 1, 88, 18, 0, 0, 0.0)                                              \
    X(0x80228584, 0, 12, 19, 0, 0, 0.0)                                              \
    /* Kind 410: the corner run's, the charge's and the weave's speeds. */           \
    X(0x802237B4, 1, 0, 18, 0, 0, 0.0)                                               \
    X(0x80223CA0, 1, 0, 18, 0, 0, 0.0)                                               \
    X(0x80223E48, 1, 0, 18, 0, 0, 0.0)                                               \
    X(0x80226854, 1, 0, 18, 0, 0, 0.0)                                               \
    X(0x80226ADC, 1, 0, 18, 0, 0, 0.0)                                               \
    /* Kind 410: the flight's orbit radius and angle, the swing's turn and angle. */ \
    X(0x80224734, 1, 88, 18, 0, 0, 0.0)                                              \
    X(0x80224790, 1, 92, 19, 0, 0, 0.0)                                              \
    X(0x80224D78, 0, 16, 19, 0, 0, 0.0)                                              \
    X(0x80224E84, 1, 100, 19, 0, 0, 0.0)                                             \
    X(0x80224F1C, 1, 100, 19, 0, 0, 0.0)                                             \
    /* Kind 410: the rise's climb speed and eased sink; the final tilt. */           \
    X(0x802252EC, 1, 8, 18, 0, 0, 0.0)                                               \
    X(0x80225428, 0, 160, 18, 0, 0, 0.0)                                             \
    X(0x80227558, 0, 12, 19, 0, 0, 0.0)                                              \
    /* Kind 410: the flight's eased height; the weave's yaw and heading. */          \
    X(0x80224540, 0, 160, 18, 0, 0, 0.0)                                             \
    X(0x8022690C, 0, 16, 19, 0, 0, 0.0)                                              \
    /* Kind 414: the diver's pitch (both stores) and its shrinking and */            \
    /* growing scale. */                                                             \
    X(0x80220100, 1, 12, 19, 0, 0, 0.0)                                              \
    X(0x802203A8, 1, 88, 18, 0, 0, 0.0)                                              \
    /* Kind 422: the seeker's heading and yaw turned toward the player. */           \
    X(0x8022122C, 1, 4, 19, 0, 0, 0.0)
