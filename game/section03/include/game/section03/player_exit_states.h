#pragma once
// The states that end the player's stay in the area: the defeats (50, 52-56), the pit fall (51)
// and leaving through an exit (59), each a short timed sequence of fades or wipes before the world
// changes the area, opens in-world screen C or leaves the world.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PLAYER_EXIT_STATES(F, ALIAS)              \
    F(velm_player_enter_defeat, 0x801C6F58, 0x74)                \
    F(velm_player_defeat_control, 0x801C6FCC, 0xFC)              \
    F(velm_player_defeat_motion, 0x801C70C8, 0x3C)               \
    F(velm_player_enter_pit_fall, 0x801C7104, 0x5C)              \
    F(velm_player_pit_fall_control, 0x801C7160, 0x13C)           \
    F(velm_player_slow_brake_motion, 0x801C729C, 0x40)           \
    F(velm_player_enter_defeat_52, 0x801C72DC, 0x5C)             \
    F(velm_player_defeat_sequence, 0x801C7338, 0xB8)             \
    ALIAS(velm_player_slow_brake_motion, 0x801C73F0, 0x40)       \
    F(velm_player_enter_defeat_53, 0x801C7430, 0x70)             \
    F(velm_player_defeat_sequence_control, 0x801C74A0, 0x1C)     \
    F(velm_player_defeat_sequence_motion, 0x801C74BC, 0x1C)      \
    F(velm_player_enter_defeat_54, 0x801C74D8, 0x5C)             \
    ALIAS(velm_player_defeat_sequence_control, 0x801C7534, 0x1C) \
    ALIAS(velm_player_defeat_sequence_motion, 0x801C7550, 0x1C)  \
    F(velm_player_enter_defeat_55, 0x801C756C, 0x5C)             \
    ALIAS(velm_player_defeat_sequence_control, 0x801C75C8, 0x1C) \
    ALIAS(velm_player_defeat_sequence_motion, 0x801C75E4, 0x1C)  \
    F(velm_player_enter_defeat_56, 0x801C7600, 0x54)             \
    ALIAS(velm_player_defeat_sequence_control, 0x801C7654, 0x1C) \
    ALIAS(velm_player_defeat_sequence_motion, 0x801C7670, 0x1C)  \
    F(velm_player_enter_exit, 0x801C7A2C, 0x8C)                  \
    F(velm_player_exit_control, 0x801C7AB8, 0x140)               \
    F(velm_player_exit_motion, 0x801C7BF8, 0x28)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PLAYER_EXIT_STATES)
