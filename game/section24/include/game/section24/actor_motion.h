#pragma once
// The actor's motion: the heading turned by the turn step, the velocity along it, and the switch
// of the model's animation, which carries the position within a locomotion cycle over to the next
// cycle.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_ACTOR_MOTION(F, ALIAS)          \
    /* a0 object, a1 actor record. */                  \
    F(velm_s24_actor_motion_update, 0x801C7E74, 0x188) \
    /* a0 0 (unused), a1 object. */                    \
    F(velm_s24_mini_801C8164, 0x801C8164, 0x3F8)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_ACTOR_MOTION)

namespace game::section24 {

// Doubles of the section's data: degrees to radians, and the constant that makes a frame number
// with its sign bit set unsigned.
constexpr std::uint32_t kDegreesToRadians = 0x801CA2B8;
constexpr std::uint32_t kUnsignedBias = 0x801CA2C0;

// The result step's data: the goal fraction (f64) a good result needs more than, and the face
// sprite scripts of the good and the poor result.
constexpr std::uint32_t kResultGoalFraction = 0x801CA2C8;
constexpr std::uint32_t kGoodResultFace = 0x801C9E78;
constexpr std::uint32_t kPoorResultFace = 0x801C9E6C;
constexpr std::int32_t kGoodResultAnimation = 13;
constexpr std::int32_t kPoorResultAnimation = 14;

// The turn step of a turn-around, applied on one tick.
constexpr float kTurnAround = 180.0f;

}  // namespace game::section24
