#pragma once
// Kind 457, the one-shot animation object, and kind 458, the diver the creature launches.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION38_SUBORDINATES(F, ALIAS) \
    F(velm_s38_k457_update, 0x8021F9D0, 0x6C) \
    F(velm_s38_k458_arc, 0x8021FA4C, 0x580)   \
    F(velm_s38_k458_update, 0x80220004, 0x54)

VELM_SECTION_FUNCTIONS(section38, VELM_SECTION38_SUBORDINATES)

namespace game::section38 {

// The diver's sprite scripts, its shrink and growth steps (doubles), its trail list and its
// landing's frame test (overlay data).
constexpr std::uint32_t kDiverScripts = 0x80228658;
constexpr std::uint32_t kDiverShrinkStep = 0x80228A78;
constexpr std::uint32_t kDiverGrowthStep = 0x80228A80;
constexpr std::uint32_t kDiverTrailList = 0x802286FC;
constexpr std::uint32_t kDiverLandingFrameTest = 0x8021FEEC;

}  // namespace game::section38
