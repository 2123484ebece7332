#pragma once
// Section 10's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): each grows, shrinks, slows or turns its field by a step per tick.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION10_ENEMY_STORE_ROWS(X)                             \
    /* Kind 312: its x scale grows, its roll spins while it dies. */   \
    X(0x8021DB24, 0, 24, 18, 0, 0, 0.0)                                \
    X(0x8021E5E8, 0, 20, 19, 0, 0, 0.0)                                \
    /* Kind 313: its y scale grows, its kept scale shrinks. */         \
    X(0x8021E730, 0, 28, 18, 0, 0, 0.0)                                \
    X(0x8021E834, 1, 88, 18, 0, 0, 0.0)                                \
    /* Kind 314: heading spin, x scale, knock-back speed, yaw spin. */ \
    X(0x8021EBE8, 1, 4, 19, 0, 0, 0.0)                                 \
    X(0x8021EC30, 0, 24, 18, 0, 0, 0.0)                                \
    X(0x8021EDF8, 1, 0, 18, 0, 0, 0.0)                                 \
    X(0x8021F364, 0, 16, 19, 0, 0, 0.0)                                \
    /* Kind 315: the homing shot's pitch. */                           \
    X(0x8021F6EC, 1, 12, 19, 0, 0, 0.0)
