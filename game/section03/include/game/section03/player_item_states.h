#pragma once
// The player's item-use states: the ground and air pairs 17/18, 21/22, 24/25, 28/29, state 31 and
// the flight uses 20 and 27. The item's effect happens at one animation frame; leaving or reaching
// the ground switches between a pair's two states without restarting the swing.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PLAYER_ITEM_STATES(F, ALIAS)       \
    F(velm_player_enter_item_use_17, 0x801C44C0, 0xA0)    \
    F(velm_player_item_use_17_control, 0x801C4560, 0xF0)  \
    F(velm_player_item_use_17_motion, 0x801C4650, 0x60)   \
    F(velm_player_enter_item_use_18, 0x801C46B0, 0xA0)    \
    F(velm_player_item_use_18_control, 0x801C4750, 0x118) \
    F(velm_player_item_use_18_motion, 0x801C4868, 0x34)   \
    F(velm_player_enter_item_use_20, 0x801C489C, 0x48)    \
    F(velm_player_item_use_20_control, 0x801C48E4, 0x64)  \
    F(velm_player_item_use_20_motion, 0x801C4948, 0x58)   \
    F(velm_player_enter_item_use_21, 0x801C49A0, 0xCC)    \
    F(velm_player_item_use_21_control, 0x801C4A6C, 0xF0)  \
    F(velm_player_item_use_21_motion, 0x801C4B5C, 0x60)   \
    F(velm_player_enter_item_use_22, 0x801C4BBC, 0xA0)    \
    F(velm_player_item_use_22_control, 0x801C4C5C, 0x118) \
    F(velm_player_item_use_22_motion, 0x801C4D74, 0x34)   \
    F(velm_player_enter_item_use_24, 0x801C4DA8, 0x9C)    \
    F(velm_player_item_use_24_control, 0x801C4E44, 0x138) \
    F(velm_player_item_use_24_motion, 0x801C4F7C, 0xA8)   \
    F(velm_player_enter_item_use_25, 0x801C5024, 0x9C)    \
    F(velm_player_item_use_25_control, 0x801C50C0, 0x160) \
    F(velm_player_item_use_25_motion, 0x801C5220, 0x34)   \
    F(velm_player_enter_item_use_27, 0x801C5254, 0x48)    \
    F(velm_player_item_use_27_control, 0x801C529C, 0xA0)  \
    F(velm_player_item_use_27_motion, 0x801C533C, 0x54)   \
    F(velm_player_enter_item_use_28, 0x801C5390, 0xCC)    \
    F(velm_player_item_use_28_control, 0x801C545C, 0xF0)  \
    F(velm_player_item_use_28_motion, 0x801C554C, 0x134)  \
    F(velm_player_enter_item_use_29, 0x801C5680, 0xCC)    \
    F(velm_player_item_use_29_control, 0x801C574C, 0x148) \
    F(velm_player_item_use_29_motion, 0x801C5894, 0x34)   \
    F(velm_player_enter_item_use_31, 0x801C58C8, 0x48)    \
    F(velm_player_item_use_31_control, 0x801C5910, 0x9C)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PLAYER_ITEM_STATES)
