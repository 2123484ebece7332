#pragma once
// Kinds 455 and 456, the creature's companions 0 and 1: their frames and the state in which they
// hang under the creature and repeat its animations.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION38_COMPANIONS(F, ALIAS)          \
    F(velm_s38_k455_attached, 0x8021D714, 0x260)     \
    F(velm_s38_k455_sortie, 0x8021D974, 0x374)       \
    F(velm_s38_remaining_8021E738, 0x8021E738, 0xAC) \
    F(velm_s38_k456_attached, 0x8021E7F4, 0x224)     \
    F(velm_s38_k456_sortie, 0x8021EA18, 0x37C)       \
    F(velm_s38_remaining_8021F914, 0x8021F914, 0xAC)

VELM_SECTION_FUNCTIONS(section38, VELM_SECTION38_COMPANIONS)

namespace game::section38 {

// The companions' sprite script sets: the first, and those of the creature's requests 10 and 11
// (overlay data).
constexpr std::uint32_t kCompanion0Scripts = 0x802283F0;
constexpr std::uint32_t kCompanion0Scripts10 = 0x8022842C;
constexpr std::uint32_t kCompanion0Scripts11 = 0x80228468;
constexpr std::uint32_t kCompanion1Scripts = 0x80228534;
constexpr std::uint32_t kCompanion1Scripts10 = 0x80228564;
constexpr std::uint32_t kCompanion1Scripts11 = 0x80228594;

// The attack runs: the projectiles' list both companions fire.
constexpr std::uint32_t kCompanionProjectiles = 0x80228794;

}  // namespace game::section38
