#pragma once
// The per-tick routines of the actor's states: turning toward a direction at rest or while
// moving, coasting to a stop, approaching a speed, stopping to play an animation, the two tricks,
// the lying pose, and the recovery after the stuck reaction. Each changes only the actor record
// (and the face sprite); the motion update turns it into heading, velocity and animation.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Each takes the
// actor's object in a0 and its record in a1.
#define VELM_SECTION24_ACTOR_STATES(F, ALIAS)        \
    F(velm_s24_turn_in_place, 0x801C7248, 0x6C)      \
    F(velm_s24_move_turning, 0x801C72B4, 0xF4)       \
    F(velm_s24_coast_to_stop, 0x801C73A8, 0xE8)      \
    F(velm_s24_approach_speed, 0x801C7490, 0xE0)     \
    F(velm_s24_stop_and_play, 0x801C7570, 0x6C)      \
    F(velm_s24_trick_then_state5, 0x801C75DC, 0x1C0) \
    F(velm_s24_rest_step, 0x801C779C, 0xF0)          \
    F(velm_s24_recover_step, 0x801C788C, 0xE4)       \
    F(velm_s24_trick_then_idle, 0x801C7970, 0x1C4)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_ACTOR_STATES)

namespace game::section24 {

// Section data: the speed band limits (f32), the speed states' deceleration and acceleration
// (f64), and the face sprite's scripts.
constexpr std::uint32_t kSpeedBand1 = 0x801C9EA0;
constexpr std::uint32_t kSpeedBand2 = 0x801C9EB4;
constexpr std::uint32_t kSpeedBand3 = 0x801C9EBC;
constexpr std::uint32_t kDeceleration = 0x801CA138;
constexpr std::uint32_t kAcceleration = 0x801CA140;
constexpr std::uint32_t kNormalFace = 0x801C9E54;
constexpr std::uint32_t kRecoveringFace = 0x801C9E84;
constexpr std::uint32_t kLyingDownFace = 0x801C9E60;
// The fixed heading of the tricks' and the closing turns: direction 1's offset.
constexpr std::uint32_t kTrickHeading = 0x801C9F14;

}  // namespace game::section24
