#pragma once
// The players' steering: one stick pair per player, filled from the controller, by the computer
// player or by the intro's and finish's script, and turned into the actor's speed level, heading,
// facing and its idle or run action by one rule for humans and computers alike.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION28_PLAYER_STEERING(F, ALIAS)                           \
    /* a0 player record -> f0 the speed level of its stick pair. */        \
    F(velm_s28_stick_speed, 0x801C5D74, 0x114)                             \
    /* a0 player record, a1 actor record, a2 its work block, a3 player. */ \
    F(velm_s28_scripted_stick, 0x801C6094, 0x240)                          \
    /* a0 player record, a1 player, also the controller. */                \
    F(velm_s28_human_stick, 0x801C64A4, 0x44)                              \
    /* a0 actor record, a1 its player record, a2 player (s16). */          \
    F(velm_s28_player_steer, 0x801C64E8, 0x1D8)

VELM_SECTION_FUNCTIONS(section28, VELM_SECTION28_PLAYER_STEERING)
