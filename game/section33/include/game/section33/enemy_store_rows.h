#pragma once
// Section 33's enemy float stores that the native enemy layer takes as plain terms
// (game/enemy_store_rows.h): each turns its field toward the player or by a fixed spin the shorter
// way, or moves it by a step of the overlay's data a tick. The section's native home keeps the
// rest: the guard's growth and pulse, the scales eased toward a target, the trail's histories and
// the copies of a heading or a scale.

#include "game/enemy_store_rows.h"

// pc, base (0 the object record, 1 the work block), offset, equation kind (18 a line, 19 a turn
// the shorter way), value register, the game double's address, target
#define VELM_SECTION33_ENEMY_STORE_ROWS(X)                                                       \
    /* Kind 399: the heading turned toward the player in the watch and the shot, spinner and */  \
    /* faller attacks. */                                                                        \
    X(0x8021DDE0, 1, 4, 19, 0, 0, 0.0)                                                           \
    X(0x8021E168, 1, 4, 19, 0, 0, 0.0)                                                           \
    X(0x8021E578, 1, 4, 19, 0, 0, 0.0)                                                           \
    X(0x8021E79C, 1, 4, 19, 0, 0, 0.0)                                                           \
    /* Kind 403: the faller's scale value shrinking at the creature and below the ground, and */ \
    /* growing back. */                                                                          \
    X(0x8021F5F4, 1, 88, 18, 0, 0, 0.0)                                                          \
    X(0x8021F850, 1, 88, 18, 0, 0, 0.0)                                                          \
    X(0x8021FD50, 1, 88, 18, 0, 0, 0.0)                                                          \
    /* Kind 405: the roaming spinner's shrinking scale value and its spin; kind 406's spin. */   \
    X(0x802202D0, 1, 120, 18, 0, 0, 0.0)                                                         \
    X(0x802203E8, 0, 16, 19, 0, 0, 0.0)                                                          \
    X(0x80220600, 0, 16, 19, 0, 0, 0.0)
