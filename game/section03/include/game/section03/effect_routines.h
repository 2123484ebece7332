#pragma once
// The per-frame routines the one-off effects' kinds carry that end an effect with its model
// animation or with the player's state, and the routine of kinds that do nothing each tick.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Each reads
// the current object and work words.
#define VELM_SECTION03_EFFECT_ROUTINES(F, ALIAS)                  \
    F(velm_effect_update_until_anim_end, 0x801E52D4, 0x54)        \
    F(velm_effect_update_anim_once, 0x801E57C0, 0x68)             \
    F(velm_effect_update_follow_player, 0x801E5A94, 0x8C)         \
    F(velm_effect_update_while_player_state_46, 0x801E5C2C, 0x6C) \
    F(velm_object_update_none, 0x801E5D84, 0x8)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_EFFECT_ROUTINES)
