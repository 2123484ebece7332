#pragma once
// The player's flight stand and climb (57, 58), the float (63), and the floor-driven spin (60),
// push (61) and carried (62) states that last while the floor's contact code stays theirs.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PLAYER_MODE_STATES(F, ALIAS)       \
    F(velm_player_enter_flight_stand, 0x801C768C, 0x114)  \
    F(velm_player_flight_stand_control, 0x801C77A0, 0x70) \
    F(velm_player_flight_motion, 0x801C7810, 0x4C)        \
    F(velm_player_enter_flight_climb, 0x801C785C, 0x114)  \
    F(velm_player_flight_climb_control, 0x801C7970, 0x70) \
    ALIAS(velm_player_flight_motion, 0x801C79E0, 0x4C)    \
    F(velm_player_enter_spin, 0x801C7C20, 0x5C)           \
    F(velm_player_spin_control, 0x801C7C7C, 0x68)         \
    F(velm_player_spin_motion, 0x801C7CE4, 0x60)          \
    F(velm_player_enter_push, 0x801C7D44, 0x68)           \
    F(velm_player_push_control, 0x801C7DAC, 0xC4)         \
    F(velm_player_push_motion, 0x801C7E70, 0x70)          \
    F(velm_player_enter_carried, 0x801C7EE0, 0x5C)        \
    F(velm_player_carried_control, 0x801C7F3C, 0x5C)      \
    F(velm_player_carried_motion, 0x801C7F98, 0x90)       \
    F(velm_player_enter_float, 0x801C8028, 0x78)          \
    F(velm_player_float_control, 0x801C80A0, 0x78)        \
    F(velm_player_float_motion, 0x801C8118, 0x2C)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PLAYER_MODE_STATES)
