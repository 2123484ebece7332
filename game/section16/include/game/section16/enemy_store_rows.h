#pragma once
// Section 16's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): the creatures' speeds, which change by a fixed step a tick, and the
// headings, rotations and angles that turn the shorter way. The copies of a heading into the yaw,
// the pitches turned toward the player, the down state's tilt and turn, the prop's scale, the
// circler's circle and decay and the ferry's turns take terms of the section's native home.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION16_ENEMY_STORE_ROWS(X)                  \
    /* Kind 325 turning back. */                            \
    X(0x8022D8E8, 0, 16, 19, 0, 0, 0.0)                     \
    /* Kind 366: wander, chase, shoot. */                   \
    X(0x8022E18C, 1, 4, 19, 0, 0, 0.0)                      \
    X(0x8022E1EC, 1, 0, 18, 0, 0, 0.0)                      \
    X(0x8022E21C, 1, 0, 18, 0, 0, 0.0)                      \
    X(0x8022E3F4, 1, 4, 19, 0, 0, 0.0)                      \
    X(0x8022E480, 1, 0, 18, 0, 0, 0.0)                      \
    X(0x8022E4B0, 1, 0, 18, 0, 0, 0.0)                      \
    X(0x8022E508, 1, 4, 19, 0, 0, 0.0)                      \
    X(0x8022E678, 1, 4, 19, 0, 0, 0.0)                      \
    X(0x8022E6D8, 1, 0, 18, 0, 0, 0.0)                      \
    X(0x8022E884, 1, 0, 18, 0, 0, 0.0)                      \
    /* Kind 368: wander, chase, shoot. */                   \
    X(0x8022F1C8, 1, 4, 19, 0, 0, 0.0)                      \
    X(0x8022F228, 1, 0, 18, 0, 0, 0.0)                      \
    X(0x8022F258, 1, 0, 18, 0, 0, 0.0)                      \
    X(0x8022F460, 1, 4, 19, 0, 0, 0.0)                      \
    X(0x8022F504, 1, 0, 18, 0, 0, 0.0)                      \
    X(0x8022F534, 1, 0, 18, 0, 0, 0.0)                      \
    X(0x8022F58C, 1, 4, 19, 0, 0, 0.0)                      \
    X(0x8022F7B0, 1, 4, 19, 0, 0, 0.0)                      \
    X(0x8022F810, 1, 0, 18, 0, 0, 0.0)                      \
    X(0x8022F9BC, 1, 0, 18, 0, 0, 0.0)                      \
    /* The homing shots' headings and rotations about x. */ \
    X(0x8022FF50, 1, 4, 19, 0, 0, 0.0)                      \
    X(0x8022FF74, 0, 12, 19, 0, 0, 0.0)                     \
    X(0x80230754, 1, 4, 19, 0, 0, 0.0)                      \
    X(0x80230778, 0, 12, 19, 0, 0, 0.0)                     \
    /* The mounted shooter's heading toward the player. */  \
    X(0x8023031C, 1, 4, 19, 0, 0, 0.0)                      \
    /* The circler's angle and its yaw along the path. */   \
    X(0x80231830, 1, 88, 19, 0, 0, 0.0)                     \
    X(0x802318DC, 0, 16, 19, 0, 0, 0.0)
