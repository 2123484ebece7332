#pragma once
// The course's targets as the entry sets them up: slots 100-199, each of the kind its slot number
// gives, at a free grid point on open ground, the common ones counted for the result.

#include "game/function_table.h"
#include "game/section24/addresses.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_TARGET_SETUP(F, ALIAS)   \
    /* a0 target slot, a1 its object. */        \
    F(velm_s24_place_target, 0x801C5C24, 0x268) \
    /* a0 target slot. */                       \
    F(velm_s24_create_target, 0x801C5E8C, 0x368)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_TARGET_SETUP)
// The actor's side of the game calls the targets its items.
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_item_spawn, velm_s24_create_target)

namespace game::section24 {

// The grid point no target takes (the actor's start, f32 x and z; its y lies between them).
constexpr std::uint32_t kExcludedPointX = kActorStart;
constexpr std::uint32_t kExcludedPointZ = kActorStart + 8;
// The jumping targets' height above the ground (f64, the section's data).
constexpr std::uint32_t kJumpingTargetHeight = 0x801CA118;
// The surface attribute of open ground.
constexpr std::uint32_t kOpenGround = 0xE600;
// Draws of the placement before the grid is searched in order for a free point: the game draws
// until it finds one, which never ends on a course with fewer open points than targets.
constexpr std::uint32_t kPlacementDraws = 4096;

// The target's record beside its object, as the entry leaves it.
constexpr std::int32_t kTargetHit = 0x00;
constexpr std::int32_t kTargetHittable = 0x04;
constexpr std::int32_t kTargetSpinCountdown = 0x08;
constexpr std::int32_t kTargetJumpTimer = 0x0C;
constexpr std::int32_t kTargetVerticalSpeed = 0x10;

}  // namespace game::section24
