#pragma once
// The player's jump (8), fall (9) and landing (10), and the two three-step slides down slippery
// slopes: facing uphill and sliding backwards (11, 12, 13) or facing downhill (14, 15, 16).

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PLAYER_AIR_STATES(F, ALIAS)                \
    F(velm_player_enter_jump, 0x801C3638, 0x6C)                   \
    F(velm_player_jump_control, 0x801C36A4, 0xD4)                 \
    F(velm_player_jump_motion, 0x801C3778, 0xC4)                  \
    F(velm_player_enter_fall, 0x801C383C, 0x5C)                   \
    F(velm_player_fall_control, 0x801C3898, 0x70)                 \
    F(velm_player_air_motion, 0x801C3908, 0x2C)                   \
    F(velm_player_enter_land, 0x801C3934, 0x8C)                   \
    F(velm_player_land_control, 0x801C39C0, 0xFC)                 \
    F(velm_player_land_motion, 0x801C3ABC, 0xEC)                  \
    F(velm_player_enter_slide_backward_start, 0x801C3BA8, 0x5C)   \
    F(velm_player_slide_backward_start_control, 0x801C3C04, 0xE4) \
    F(velm_player_slide_start_motion, 0x801C3CE8, 0x2C)           \
    F(velm_player_enter_slide_backward, 0x801C3D14, 0x78)         \
    F(velm_player_slide_backward_control, 0x801C3D8C, 0x120)      \
    F(velm_player_slide_motion, 0x801C3EAC, 0x2C)                 \
    F(velm_player_enter_slide_backward_end, 0x801C3ED8, 0x5C)     \
    F(velm_player_slide_end_control, 0x801C3F34, 0xE4)            \
    F(velm_player_enter_slide_forward_start, 0x801C4038, 0x5C)    \
    F(velm_player_slide_forward_start_control, 0x801C4094, 0xE4)  \
    ALIAS(velm_player_slide_start_motion, 0x801C4178, 0x2C)       \
    F(velm_player_enter_slide_forward, 0x801C41A4, 0x78)          \
    F(velm_player_slide_forward_control, 0x801C421C, 0x124)       \
    ALIAS(velm_player_slide_motion, 0x801C4340, 0x2C)             \
    F(velm_player_enter_slide_forward_end, 0x801C436C, 0x5C)      \
    ALIAS(velm_player_slide_end_control, 0x801C43C8, 0xE4)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PLAYER_AIR_STATES)

namespace game::section03 {

// Doubles of the section's data: the high jump's take-off factor and the landing's speed factors.
constexpr std::uint32_t kHighJumpFactor = 0x802105E8;
constexpr std::uint32_t kSlideLandingFactor = 0x802105F0;
constexpr std::uint32_t kBackwardLandingFactor = 0x802105F8;
constexpr std::uint32_t kLandingFactor = 0x80210600;

}  // namespace game::section03
