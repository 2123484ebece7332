#pragma once
// Section 16's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): the creatures' speeds, which change by a fixed step a tick, their
// headings and pitches turned toward a direction, the walker's yaw, the down state's tilts, which
// approach 60 by the kind's factor, and its yaw turned toward the angle it keeps. The copies of a
// heading into the yaw, the shots', the shooter's, the prop's, the circler's and the ferry's stores
// take terms of the section's native home.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way, 25 an approach to the target by the game double's factor), value register, the
// game double's address, target
#define VELM_SECTION16_ENEMY_STORE_ROWS(X)                     \
    /* Kind 325 turning back. */                               \
    X(0x8022D8E8, 0, 16, 19, 0, 0, 0.0)                        \
    /* Kind 366: wander, chase, shoot, down. */                \
    X(0x8022E18C, 1, 4, 19, 0, 0, 0.0)                         \
    X(0x8022E1EC, 1, 0, 18, 0, 0, 0.0)                         \
    X(0x8022E21C, 1, 0, 18, 0, 0, 0.0)                         \
    X(0x8022E3F4, 1, 4, 19, 0, 0, 0.0)                         \
    X(0x8022E480, 1, 0, 18, 0, 0, 0.0)                         \
    X(0x8022E4B0, 1, 0, 18, 0, 0, 0.0)                         \
    X(0x8022E508, 1, 4, 19, 0, 0, 0.0)                         \
    X(0x8022E678, 1, 4, 19, 0, 0, 0.0)                         \
    X(0x8022E6D8, 1, 0, 18, 0, 0, 0.0)                         \
    X(0x8022E884, 1, 0, 18, 0, 0, 0.0)                         \
    X(0x8022EB2C, 0, 12, 25, 0, 0x80231BC0, 60.0)              \
    X(0x8022EB44, 0, 20, 25, 0, 0x80231BC0, 60.0)              \
    X(0x8022EC2C, 0, 16, 19, 0, 0, 0.0)                        \
    /* Kind 368: wander, chase with its pitch, shoot, down. */ \
    X(0x8022F1C8, 1, 4, 19, 0, 0, 0.0)                         \
    X(0x8022F228, 1, 0, 18, 0, 0, 0.0)                         \
    X(0x8022F258, 1, 0, 18, 0, 0, 0.0)                         \
    X(0x8022F424, 1, 12, 19, 0, 0, 0.0)                        \
    X(0x8022F460, 1, 4, 19, 0, 0, 0.0)                         \
    X(0x8022F504, 1, 0, 18, 0, 0, 0.0)                         \
    X(0x8022F534, 1, 0, 18, 0, 0, 0.0)                         \
    X(0x8022F58C, 1, 4, 19, 0, 0, 0.0)                         \
    X(0x8022F7B0, 1, 4, 19, 0, 0, 0.0)                         \
    X(0x8022F810, 1, 0, 18, 0, 0, 0.0)                         \
    X(0x8022F9BC, 1, 0, 18, 0, 0, 0.0)                         \
    X(0x8022FC64, 0, 12, 25, 0, 0x80231BD0, 60.0)              \
    X(0x8022FC7C, 0, 20, 25, 0, 0x80231BD0, 60.0)              \
    X(0x8022FD64, 0, 16, 19, 0, 0, 0.0)
