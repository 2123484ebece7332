#pragma once
// The player's hit and knock-back states 32-49: the hit, the launch or hop, the landing and the
// recovery of each sequence, back to free play with a short protection or on to a defeat.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PLAYER_HIT_STATES(F, ALIAS)                \
    F(velm_player_enter_hurt_air, 0x801C59D8, 0x60)               \
    F(velm_player_hurt_air_control, 0x801C5A38, 0x40)             \
    F(velm_player_hurt_air_motion, 0x801C5A78, 0xD8)              \
    F(velm_player_enter_hurt_air_landing, 0x801C5B50, 0x5C)       \
    F(velm_player_hurt_air_landing_control, 0x801C5BAC, 0x44)     \
    F(velm_player_enter_hurt_air_recover, 0x801C5C1C, 0x5C)       \
    F(velm_player_hurt_air_recover_control, 0x801C5C78, 0x98)     \
    F(velm_player_enter_hurt_ground, 0x801C5D30, 0x60)            \
    F(velm_player_hurt_ground_control, 0x801C5D90, 0x40)          \
    F(velm_player_hurt_ground_motion, 0x801C5DD0, 0xC4)           \
    F(velm_player_enter_hurt_ground_landing, 0x801C5E94, 0x5C)    \
    F(velm_player_hurt_ground_landing_control, 0x801C5EF0, 0x98)  \
    F(velm_player_enter_blast_a, 0x801C5FB4, 0x6C)                \
    F(velm_player_blast_a_control, 0x801C6020, 0x64)              \
    F(velm_player_blast_a_motion, 0x801C6084, 0xA4)               \
    F(velm_player_enter_blast_a_landing, 0x801C6128, 0x8C)        \
    F(velm_player_blast_a_landing_control, 0x801C61B4, 0x34)      \
    F(velm_player_enter_blast_a_recover, 0x801C6214, 0x5C)        \
    F(velm_player_blast_a_recover_control, 0x801C6270, 0x64)      \
    F(velm_player_enter_blast_b, 0x801C62F4, 0x88)                \
    F(velm_player_blast_b_control, 0x801C637C, 0x7C)              \
    F(velm_player_blast_b_motion, 0x801C63F8, 0x118)              \
    F(velm_player_enter_blast_b_landing, 0x801C6510, 0x8C)        \
    F(velm_player_blast_b_landing_control, 0x801C659C, 0x34)      \
    F(velm_player_enter_blast_b_recover, 0x801C65FC, 0x5C)        \
    F(velm_player_blast_b_recover_control, 0x801C6658, 0x64)      \
    F(velm_player_enter_blast_c, 0x801C66DC, 0x88)                \
    F(velm_player_blast_c_control, 0x801C6764, 0x64)              \
    F(velm_player_blast_c_motion, 0x801C67C8, 0xA4)               \
    F(velm_player_enter_blast_c_landing, 0x801C686C, 0x8C)        \
    F(velm_player_blast_c_landing_control, 0x801C68F8, 0x34)      \
    F(velm_player_enter_blast_c_recover, 0x801C6958, 0x5C)        \
    F(velm_player_blast_c_recover_control, 0x801C69B4, 0x64)      \
    F(velm_player_enter_hurt_delayed, 0x801C6A38, 0x70)           \
    F(velm_player_hurt_delayed_control, 0x801C6AA8, 0x60)         \
    F(velm_player_hurt_delayed_motion, 0x801C6B08, 0xD4)          \
    F(velm_player_enter_hurt_delayed_landing, 0x801C6BDC, 0x8C)   \
    F(velm_player_hurt_delayed_landing_control, 0x801C6C68, 0x98) \
    F(velm_player_enter_hurt_flight, 0x801C6D2C, 0x60)            \
    F(velm_player_hurt_flight_control, 0x801C6D8C, 0x80)          \
    F(velm_player_hurt_flight_motion, 0x801C6E0C, 0x1C)           \
    F(velm_player_enter_float_start, 0x801C6E28, 0x7C)            \
    F(velm_player_float_start_control, 0x801C6EA4, 0x8C)          \
    F(velm_player_float_start_motion, 0x801C6F30, 0x28)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PLAYER_HIT_STATES)
