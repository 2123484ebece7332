#pragma once
// Section 15's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): each slows, speeds, shrinks, grows or turns its field by a step per
// tick, or rolls it a share of the way to upside down. A store that copies another field, turns
// toward the player, follows a wave or stands in its velocity record is not listed.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way, 25 a share of the way to the target), value register, the game double's
// address, target
#define VELM_SECTION15_ENEMY_STORE_ROWS(X)                                                    \
    /* Kind 330: its wandering and chasing heading, its roll to upside down. */               \
    X(0x8021D960, 1, 4, 19, 0, 0, 0.0)                                                        \
    X(0x8021DD6C, 1, 4, 19, 0, 0, 0.0)                                                        \
    X(0x8021E210, 0, 20, 25, 0, 0x80223C00, 180.0)                                            \
    /* Kind 331: the weave's three phases, its roll to upside down. */                        \
    X(0x8021E660, 1, 88, 18, 0, 0, 0.0)                                                       \
    X(0x8021E6E0, 1, 92, 18, 0, 0, 0.0)                                                       \
    X(0x8021E740, 1, 96, 18, 0, 0, 0.0)                                                       \
    X(0x8021E964, 0, 20, 25, 0, 0x80223C10, 180.0)                                            \
    /* Kind 332: drift, brake, knock-back and launch speeds, its spin, shrink and shadow. */  \
    X(0x8021EB88, 1, 0, 18, 0, 0, 0.0)                                                        \
    X(0x8021EEF4, 1, 0, 18, 0, 0, 0.0)                                                        \
    X(0x8021EF24, 1, 0, 18, 0, 0, 0.0)                                                        \
    X(0x8021EFDC, 1, 0, 18, 0, 0, 0.0)                                                        \
    X(0x8021F3F0, 1, 0, 18, 0, 0, 0.0)                                                        \
    X(0x8021F570, 0, 16, 19, 0, 0, 0.0)                                                       \
    X(0x8021F58C, 0, 24, 18, 0, 0, 0.0)                                                       \
    X(0x8021F590, 0, 32, 18, 0, 0, 0.0)                                                       \
    X(0x8021F594, 0, 28, 18, 0, 0, 0.0)                                                       \
    X(0x8021F5B4, 1, 48, 18, 0, 0, 0.0)                                                       \
    /* Kind 333: it grows, then pulses in x. */                                               \
    X(0x8021F888, 0, 24, 18, 0, 0, 0.0)                                                       \
    X(0x8021F890, 0, 28, 18, 0, 0, 0.0)                                                       \
    X(0x8021F9BC, 0, 24, 18, 0, 0, 0.0)                                                       \
    X(0x8021FA18, 0, 24, 18, 0, 0, 0.0)                                                       \
    /* Kind 334: drift, leap and sink speeds, its pitch and tilt back to 270, its turn, */    \
    /* spins and shrink. */                                                                   \
    X(0x8021FD54, 1, 0, 18, 0, 0, 0.0)                                                        \
    X(0x80220014, 1, 0, 18, 0, 0, 0.0)                                                        \
    X(0x80220124, 1, 0, 18, 0, 0, 0.0)                                                        \
    X(0x802201E8, 1, 12, 19, 0, 0, 0.0)                                                       \
    X(0x802204D8, 1, 4, 19, 0, 0, 0.0)                                                        \
    X(0x80220588, 0, 20, 19, 0, 0, 0.0)                                                       \
    X(0x802207C8, 0, 20, 19, 0, 0, 0.0)                                                       \
    X(0x802207F8, 1, 0, 18, 0, 0, 0.0)                                                        \
    X(0x802208BC, 0, 12, 19, 0, 0, 0.0)                                                       \
    X(0x8022099C, 0, 24, 18, 0, 0, 0.0)                                                       \
    X(0x802209A0, 0, 32, 18, 0, 0, 0.0)                                                       \
    X(0x802209A8, 0, 28, 18, 0, 0, 0.0)                                                       \
    /* Kind 335: the spiral's speeds, the part's shrink, the pulse in x. */                   \
    X(0x80220C5C, 1, 0, 18, 0, 0, 0.0)                                                        \
    X(0x80220C80, 1, 8, 18, 0, 0, 0.0)                                                        \
    X(0x80220D8C, 1, 104, 18, 0, 0, 0.0)                                                      \
    X(0x80220DC4, 0, 24, 18, 0, 0, 0.0)                                                       \
    X(0x80220E20, 0, 24, 18, 0, 0, 0.0)                                                       \
    /* Kind 336: the swim legs' speeds and bob, the brake, the pitch back, the fall. */       \
    X(0x802211B0, 1, 0, 18, 0, 0, 0.0)                                                        \
    X(0x8022120C, 1, 0, 18, 0, 0, 0.0)                                                        \
    X(0x80221244, 1, 8, 18, 0, 0, 0.0)                                                        \
    X(0x80221278, 1, 12, 19, 0, 0, 0.0)                                                       \
    X(0x802214CC, 1, 0, 18, 0, 0, 0.0)                                                        \
    X(0x802215A8, 1, 12, 19, 0, 0, 0.0)                                                       \
    X(0x80221AC0, 0, 16, 19, 0, 0, 0.0)                                                       \
    X(0x80221B04, 0, 12, 19, 0, 0, 0.0)                                                       \
    /* Kinds 337 and 338: the swim legs, the hover's brake and bob, the release, the fall, */ \
    /* the child's shrink. */                                                                 \
    X(0x80221DC8, 1, 0, 18, 0, 0, 0.0)                                                        \
    X(0x80221E24, 1, 0, 18, 0, 0, 0.0)                                                        \
    X(0x80221E58, 1, 12, 19, 0, 0, 0.0)                                                       \
    X(0x802220AC, 1, 0, 18, 0, 0, 0.0)                                                        \
    X(0x8022210C, 1, 12, 19, 0, 0, 0.0)                                                       \
    X(0x802225D0, 1, 0, 18, 0, 0, 0.0)                                                        \
    X(0x80222A0C, 0, 16, 19, 0, 0, 0.0)                                                       \
    X(0x80222A50, 0, 12, 19, 0, 0, 0.0)                                                       \
    X(0x80222BEC, 1, 88, 18, 0, 0, 0.0)                                                       \
    /* Kinds 339 and 340: the weave's heading steps, the sink tilt, the drift's pitch, */     \
    /* the pulse in x. */                                                                     \
    X(0x802230FC, 1, 4, 19, 0, 0, 0.0)                                                        \
    X(0x80223124, 1, 4, 19, 0, 0, 0.0)                                                        \
    X(0x80223480, 0, 12, 19, 0, 0, 0.0)                                                       \
    X(0x802237BC, 1, 12, 19, 0, 0, 0.0)                                                       \
    X(0x802237F4, 0, 24, 18, 0, 0, 0.0)                                                       \
    X(0x80223848, 0, 24, 18, 0, 0, 0.0)
