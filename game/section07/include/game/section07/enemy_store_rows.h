#pragma once
// Section 7's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): each slows, speeds, shrinks, grows or turns its field by a step per
// tick. The circles, waves and wobbles the routines draw from their counters are not listed.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION07_ENEMY_STORE_ROWS(X)                                              \
    /* Kind 359: rise, run, turn with its bank and level-out, dive, rise again. */      \
    X(0x8021DB0C, 1, 8, 18, 0, 0, 0.0)                                                  \
    X(0x8021DC28, 1, 0, 18, 0, 0, 0.0)                                                  \
    X(0x8021DFA0, 1, 0, 18, 0, 0, 0.0)                                                  \
    X(0x8021DFE8, 0, 16, 19, 0, 0, 0.0)                                                 \
    X(0x8021E030, 0, 20, 19, 0, 0, 0.0)                                                 \
    X(0x8021E07C, 0, 20, 19, 0, 0, 0.0)                                                 \
    X(0x8021E300, 1, 0, 18, 0, 0, 0.0)                                                  \
    X(0x8021E59C, 1, 8, 18, 0, 0, 0.0)                                                  \
    /* Kind 360: rise, speed-up, turn with its bank, the slowings and the push turn. */ \
    X(0x8021EAF0, 1, 8, 18, 0, 0, 0.0)                                                  \
    X(0x8021EB5C, 1, 0, 18, 0, 0, 0.0)                                                  \
    X(0x8021EDE0, 0, 16, 19, 0, 0, 0.0)                                                 \
    X(0x8021EE6C, 0, 20, 19, 0, 0, 0.0)                                                 \
    X(0x8021EE9C, 1, 0, 18, 0, 0, 0.0)                                                  \
    X(0x8021EF40, 1, 0, 18, 0, 0, 0.0)                                                  \
    X(0x8021F0B0, 1, 0, 18, 0, 0, 0.0)                                                  \
    X(0x8021F0D4, 0, 16, 19, 0, 0, 0.0)                                                 \
    X(0x8021F228, 1, 0, 18, 0, 0, 0.0)                                                  \
    /* Kinds 361 and 311: the kept scale shrinks. */                                    \
    X(0x8021F5FC, 1, 88, 18, 0, 0, 0.0)                                                 \
    X(0x8021F7B8, 1, 88, 18, 0, 0, 0.0)                                                 \
    /* Kind 362: the push slowings, the spin of its heading, the shot's slowing. */     \
    X(0x8021FBD0, 1, 0, 18, 0, 0, 0.0)                                                  \
    X(0x8021FF48, 1, 4, 19, 0, 0, 0.0)                                                  \
    X(0x8021FF78, 1, 0, 18, 0, 0, 0.0)                                                  \
    X(0x8022010C, 1, 0, 18, 0, 0, 0.0)                                                  \
    X(0x802203A4, 1, 0, 18, 0, 0, 0.0)                                                  \
    /* Kinds 387 to 390: the heading turned back toward where it was. */                \
    X(0x80220BF4, 1, 4, 19, 0, 0, 0.0)                                                  \
    X(0x80221444, 1, 4, 19, 0, 0, 0.0)                                                  \
    X(0x80221674, 1, 4, 19, 0, 0, 0.0)                                                  \
    X(0x80222318, 1, 4, 19, 0, 0, 0.0)                                                  \
    X(0x80222508, 1, 4, 19, 0, 0, 0.0)                                                  \
    X(0x802231DC, 1, 4, 19, 0, 0, 0.0)                                                  \
    X(0x80223564, 1, 4, 19, 0, 0, 0.0)                                                  \
    X(0x802236F0, 1, 4, 19, 0, 0, 0.0)                                                  \
    /* Kind 388's spin; kinds 389 and 390 fly off spinning, rising and shrinking. */    \
    X(0x8022129C, 0, 16, 19, 0, 0, 0.0)                                                 \
    X(0x80221CC4, 0, 16, 19, 0, 0, 0.0)                                                 \
    X(0x80221CE4, 1, 8, 18, 0, 0, 0.0)                                                  \
    X(0x80221D34, 1, 88, 18, 0, 0, 0.0)                                                 \
    X(0x80222C88, 0, 16, 19, 0, 0, 0.0)                                                 \
    X(0x80222CA8, 1, 8, 18, 0, 0, 0.0)                                                  \
    X(0x80222CF8, 1, 88, 18, 0, 0, 0.0)                                                 \
    /* Kind 390's trip: spin, rise, shrink, regrow and the glide home's slowing. */     \
    X(0x80222ED4, 0, 16, 19, 0, 0, 0.0)                                                 \
    X(0x80222EF4, 1, 8, 18, 0, 0, 0.0)                                                  \
    X(0x80222F48, 1, 88, 18, 0, 0, 0.0)                                                 \
    X(0x80222FCC, 1, 88, 18, 0, 0, 0.0)                                                 \
    X(0x80223004, 1, 0, 18, 0, 0, 0.0)                                                  \
    /* Kind 391: its spin, slowing as it widens. */                                     \
    X(0x802239B8, 0, 16, 19, 0, 0, 0.0)
