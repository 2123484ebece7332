#pragma once
// The arrival state every player reset enters, two motion routines of the state table (turning
// toward the contact that holds the player, walking in slowly), the debug free move, and the
// in-world screens' test for player projectiles still out. Apart from the arrival entry and the
// projectile test these are reached only through the state table's routine addresses.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PLAYER_ARRIVAL(F, ALIAS)             \
    F(velm_player_face_contact_motion, 0x801C84F8, 0x94)    \
    /* a0 mode: 0 at every reset, 1 on a return. */         \
    F(velm_player_enter_arrival, 0x801C858C, 0x3C)          \
    F(velm_player_arrival_control, 0x801C85C8, 0x194)       \
    F(velm_player_walk_in_motion, 0x801C875C, 0x28)         \
    /* -> v0 1 while the free move is active. */            \
    F(velm_player_debug_move_step, 0x801C8784, 0x284)       \
    F(velm_player_debug_move_control, 0x801C8A08, 0x120)    \
    /* -> v0 1 when no player projectile slot is active. */ \
    F(velm_player_projectiles_idle, 0x801CB180, 0x38)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PLAYER_ARRIVAL)
