#pragma once
// Kind 413, the one-shot animation object, and kind 414, the diver the creature launches.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION34_SUBORDINATES(F, ALIAS) \
    F(velm_s34_k413_update, 0x8021FEC8, 0x6C) \
    F(velm_s34_k414_arc, 0x8021FF44, 0x580)   \
    F(velm_s34_k414_update, 0x802204FC, 0x54)

VELM_SECTION_FUNCTIONS(section34, VELM_SECTION34_SUBORDINATES)

namespace game::section34 {

// The diver's sprite scripts, its shrink and growth steps (doubles), its trail list and its
// landing's frame test (overlay data).
constexpr std::uint32_t kDiverScripts = 0x80228F58;
constexpr std::uint32_t kDiverShrinkStep = 0x802293C8;
constexpr std::uint32_t kDiverGrowthStep = 0x802293D0;
constexpr std::uint32_t kDiverTrailList = 0x80228FFC;
constexpr std::uint32_t kDiverLandingFrameTest = 0x802203E4;

}  // namespace game::section34
