#pragma once
// Kinds 343 and 344, the projectiles section 4's throwers create: they fly at the player, pitched
// at most 20 degrees from level, and end on their first contact, wall or ground. Kind 345, a
// one-shot object that plays its animation once.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION04_PROJECTILES(F, ALIAS)       \
    F(velm_s4_kind343_contact, 0x8021ED04, 0x78)   \
    F(velm_s4_kind343_fly, 0x8021ED7C, 0x2A4)      \
    F(velm_s4_kind343_behaviour, 0x8021F044, 0x54) \
    F(velm_s4_kind345_behaviour, 0x8021F0A8, 0x4C)

VELM_SECTION_FUNCTIONS(section04, VELM_SECTION04_PROJECTILES)

namespace game::section04 {

constexpr std::int32_t kProjectileFlying = 1;
constexpr std::int32_t kProjectileEnded = 2;
// The visual object kind 343 trails (overlay data).
constexpr std::uint32_t kKind343CompanionList = 0x802244A4;

}  // namespace game::section04
