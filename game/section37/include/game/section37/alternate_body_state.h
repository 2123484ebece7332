#pragma once
// The creature's state 6: it hands its looks to its alternate body (kind 447, its child 4), walks
// with it, rises spinning and swings around a circle whose centre lies between it and the player,
// until a hurt-phase flag lets it take its looks back.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION37_ALTERNATE_BODY_STATE(F, ALIAS) F(velm_s37_remaining_8022019C, 0x8022019C, 0x79C)

VELM_SECTION_FUNCTIONS(section37, VELM_SECTION37_ALTERNATE_BODY_STATE)

namespace game::section37 {

// The alternate body's description list.
constexpr std::uint32_t kAlternateBodyList = 0x80221850;
// Doubles: the walk's speed factor, the fraction of the way to the player the circle's centre lies
// at, the swing's easing fraction per frame and its degrees-to-radians factor.
constexpr std::uint32_t kWalkSpeedFactor = 0x80221AA0;
constexpr std::uint32_t kCentreFraction = 0x80221AA8;
constexpr std::uint32_t kSwingEasing = 0x80221AB0;
constexpr std::uint32_t kSwingFactor = 0x80221AB8;

}  // namespace game::section37
