#pragma once
// Kind 342, the hovering creature that sleeps bobbing above the floor, wakes when the player comes
// within 600, aims and throws a projectile at frame 18 of its throw, and closes in at speed 10
// while the player is beyond 720.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION04_HOVER_THROWER(F, ALIAS)  \
    F(velm_s4_kind342_hover, 0x8021E41C, 0x228) \
    F(velm_s4_demo_8021E644, 0x8021E644, 0x558) \
    F(velm_s4_kind342_behaviour, 0x8021EC7C, 0x80)

VELM_SECTION_FUNCTIONS(section04, VELM_SECTION04_HOVER_THROWER)

namespace game::section04 {

constexpr std::int32_t kThrowerHover = 1;
constexpr std::int32_t kThrowerAttack = 2;
// Overlay data: the bob and settle doubles as kind 341's, the projectile's description list and
// the jump table of the attack's five steps.
constexpr std::uint32_t kThrowerBobFactor = 0x80224640;
constexpr std::uint32_t kThrowerSettleFactor = 0x80224648;
constexpr std::uint32_t kThrowerProjectileList = 0x80224474;
constexpr std::uint32_t kThrowerStepJumps = 0x80224650;

}  // namespace game::section04
