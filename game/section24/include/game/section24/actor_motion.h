#pragma once
// The actor's motion: the heading turned by the turn step, the velocity along it, and the switch
// of the model's animation, which carries the position within a locomotion cycle over to the next
// cycle.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_ACTOR_MOTION(F, ALIAS) \
    /* a0 object, a1 actor record. */         \
    F(velm_s24_actor_motion_update, 0x801C7E74, 0x188)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_ACTOR_MOTION)

namespace game::section24 {

// Doubles of the section's data: degrees to radians, and the constant that makes a frame number
// with its sign bit set unsigned.
constexpr std::uint32_t kDegreesToRadians = 0x801CA2B8;
constexpr std::uint32_t kUnsignedBias = 0x801CA2C0;

// The turn step of a turn-around, applied on one tick.
constexpr float kTurnAround = 180.0f;

}  // namespace game::section24
