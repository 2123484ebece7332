#pragma once
// Kinds 402, 407 and 404: the aimed shot of the creature's state 3, the fan shots of its states 4
// and 7, and the impact a faller leaves where it passes the ground. None has a parent; each ends
// on its own.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION33_SHOTS(F, ALIAS)          \
    F(velm_s33_shot_message, 0x8021F2C8, 0x58)  \
    F(velm_s33_shot_fly, 0x8021F320, 0x120)     \
    F(velm_s33_shot_update, 0x8021F464, 0x54)   \
    F(velm_s33_impact_play, 0x8021FE30, 0x64)   \
    F(velm_s33_impact_update, 0x8021FE94, 0x34) \
    F(velm_s33_fan_shot_fly, 0x802206B8, 0x1E8) \
    F(velm_s33_fan_shot_update, 0x802208D8, 0x54)

VELM_SECTION_FUNCTIONS(section33, VELM_SECTION33_SHOTS)

namespace game::section33 {

// The fan shot's doubles (overlay data): the index-to-scale factor, the scale bases for a negative
// and a non-negative product, the easing factor.
constexpr std::uint32_t kFanScaleFactor = 0x80220EE8;
constexpr std::uint32_t kFanScaleBaseBelow = 0x80220EF0;
constexpr std::uint32_t kFanScaleBaseAbove = 0x80220EF8;
constexpr std::uint32_t kFanEasing = 0x80220F00;
// The scale a fan shot eases toward (work, float).
constexpr std::uint32_t kTargetScale = 0x78;

}  // namespace game::section33
