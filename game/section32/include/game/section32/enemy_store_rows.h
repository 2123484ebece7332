#pragma once
// Section 32's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): each turns, shrinks, tumbles or sinks its field by a step per tick
// from the value the field held. The native home takes the rest: the hover height's counter notes
// and the heights made from them, the shrink's floor, and the copies of a yaw or a scale just
// stored.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION32_ENEMY_STORE_ROWS(X)                                                     \
    /* Kinds 287 and 289: the turns' and the facing's yaw, the spin's heading, the shrink, */  \
    /* the tumble; kind 289's descent. */                                                      \
    X(0x8021DE28, 0, 16, 19, 0, 0, 0.0)                                                        \
    X(0x8021E0C0, 0, 16, 19, 0, 0, 0.0)                                                        \
    X(0x8021E5C8, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x8021E80C, 0, 24, 18, 0, 0, 0.0)                                                        \
    X(0x8021E870, 0, 12, 19, 0, 0, 0.0)                                                        \
    X(0x8021F2D4, 0, 160, 18, 0, 0, 0.0)                                                       \
    X(0x8021F950, 0, 16, 19, 0, 0, 0.0)                                                        \
    X(0x8021FBE8, 0, 16, 19, 0, 0, 0.0)                                                        \
    X(0x802200D8, 0, 24, 18, 0, 0, 0.0)                                                        \
    X(0x8022013C, 0, 12, 19, 0, 0, 0.0)                                                        \
    /* Kind 283: the turn's count and heading, the chase's and the attack's turn toward the */ \
    /* player, the defeat's shake and shrink. */                                               \
    X(0x8022042C, 1, 88, 18, 0, 0, 0.0)                                                        \
    X(0x80220440, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x80220948, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x80220C30, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x80220D9C, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x80220DA8, 0, 32, 18, 0, 0, 0.0)                                                        \
    /* Kind 284: the watch's and the attack's turn toward the player, the defeat's spin and */ \
    /* shrink. */                                                                              \
    X(0x8022102C, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x80221258, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x80221398, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x802213B0, 0, 28, 18, 0, 0, 0.0)                                                        \
    /* Kinds 293 and 295: the turn's count and heading, the chase's turn toward the player, */ \
    /* the swell. */                                                                           \
    X(0x80221B78, 1, 88, 18, 0, 0, 0.0)                                                        \
    X(0x80221B8C, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x80221E3C, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x80222020, 0, 32, 18, 0, 0, 0.0)                                                        \
    X(0x80222440, 1, 88, 18, 0, 0, 0.0)                                                        \
    X(0x80222454, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x80222734, 1, 4, 19, 0, 0, 0.0)                                                         \
    X(0x8022293C, 0, 32, 18, 0, 0, 0.0)                                                        \
    /* Kind 296: the swell of the three scales, the fade of the part's scale, the spin. */     \
    X(0x80222BE8, 0, 24, 18, 0, 0, 0.0)                                                        \
    X(0x80222BEC, 0, 28, 18, 0, 0, 0.0)                                                        \
    X(0x80222BF4, 0, 32, 18, 0, 0, 0.0)                                                        \
    X(0x80222C3C, 1, 88, 18, 0, 0, 0.0)                                                        \
    X(0x80222C68, 0, 16, 19, 0, 0, 0.0)
