#pragma once
// The player on sloping and slippery ground: the headings up and down the ground's slope, whether
// the player moves or faces uphill, the surface drift that slows it uphill, and on slippery ground
// the slide: which one applies, its start, and the turn toward the fall line with the model tilted
// into the ground.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PLAYER_SLOPES(F, ALIAS)               \
    /* -> f0 degrees. */                                     \
    F(velm_ground_uphill_heading, 0x801C1FE4, 0x30)          \
    F(velm_ground_downhill_heading, 0x801C2014, 0x2C)        \
    /* -> v0 1 or 0. */                                      \
    F(velm_player_moving_uphill, 0x801C2040, 0xA0)           \
    F(velm_player_facing_uphill, 0x801C20E0, 0xA0)           \
    /* -> v0 0 no slide, 1 the backward slide, 2 forward. */ \
    F(velm_player_slide_check, 0x801C2180, 0x74)             \
    F(velm_player_grip_forward, 0x801C21F4, 0x44)            \
    F(velm_player_not_slippery, 0x801C2238, 0x14)            \
    F(velm_player_slope_drift, 0x801C224C, 0xC0)             \
    F(velm_player_slide_turn, 0x801C230C, 0x274)             \
    /* -> v0 1 when a slide state was entered. */            \
    F(velm_player_slide_enter, 0x801C2580, 0x9C)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PLAYER_SLOPES)

namespace game::section03 {

enum PlayerSlide : std::int32_t { kNoSlide = 0, kSlideBackward = 1, kSlideForward = 2 };

// The surface drift per tick: on slippery ground, and uphill on slopes steeper than 30 and 15.
constexpr float kSlipperyDrift = -8.0f;
constexpr float kSteepUphillDrift = -1.25f;
constexpr float kUphillDrift = -1.0f;

}  // namespace game::section03
