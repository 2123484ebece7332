#pragma once
// The player's free ground states 1-5, where it walks and stands under stick control and where
// every other state returns; the idle fidget (64) and tired idle (65) after long standing; the held
// states 6, 7 and 66; and the small motion routines many states name in the state table.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PLAYER_FREE_STATES(F, ALIAS)      \
    F(velm_player_motion_stick_speed, 0x801C30F0, 0x34)  \
    F(velm_player_enter_free_state, 0x801C3124, 0x1DC)   \
    F(velm_player_free_control, 0x801C3300, 0x164)       \
    F(velm_player_walk_motion, 0x801C3464, 0x174)        \
    F(velm_player_hold_state_6, 0x801C35D8, 0x1C)        \
    F(velm_player_level_motion, 0x801C35F4, 0x14)        \
    F(velm_player_hold_state_7, 0x801C3608, 0x1C)        \
    ALIAS(velm_player_level_motion, 0x801C3624, 0x14)    \
    F(velm_player_stop_motion, 0x801C4018, 0x20)         \
    ALIAS(velm_player_level_motion, 0x801C44AC, 0x14)    \
    F(velm_player_brake_motion, 0x801C59AC, 0x2C)        \
    ALIAS(velm_player_brake_motion, 0x801C5BF0, 0x2C)    \
    ALIAS(velm_player_stop_motion, 0x801C5D10, 0x20)     \
    ALIAS(velm_player_brake_motion, 0x801C5F88, 0x2C)    \
    ALIAS(velm_player_brake_motion, 0x801C61E8, 0x2C)    \
    ALIAS(velm_player_stop_motion, 0x801C62D4, 0x20)     \
    ALIAS(velm_player_brake_motion, 0x801C65D0, 0x2C)    \
    ALIAS(velm_player_stop_motion, 0x801C66BC, 0x20)     \
    ALIAS(velm_player_brake_motion, 0x801C692C, 0x2C)    \
    ALIAS(velm_player_stop_motion, 0x801C6A18, 0x20)     \
    ALIAS(velm_player_brake_motion, 0x801C6D00, 0x2C)    \
    F(velm_player_enter_idle_fidget, 0x801C8144, 0x6C)   \
    F(velm_player_idle_fidget_control, 0x801C81B0, 0xA8) \
    F(velm_player_idle_fidget_motion, 0x801C8258, 0x138) \
    F(velm_player_enter_idle_tired, 0x801C8390, 0x48)    \
    F(velm_player_idle_tired_control, 0x801C83D8, 0x74)  \
    ALIAS(velm_player_brake_motion, 0x801C844C, 0x2C)    \
    F(velm_player_enter_held, 0x801C8478, 0x80)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PLAYER_FREE_STATES)
