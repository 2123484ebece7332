#pragma once
// Section 17's flag-94 target, kind 393: the player's shots defeat it, and its defeat sets event
// flag 94 for good; its two spawn routines (one on the probe height with a sprite part, one
// scaled by 7) create their objects only while flag 94 is clear.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION17_FLAG94_TARGET(F, ALIAS) \
    F(velm_s17_802402E8, 0x802402E8, 0xF0)     \
    F(velm_s17_80240444, 0x80240444, 0x28)     \
    F(velm_s17_8024046C, 0x8024046C, 0x54)     \
    F(velm_s17_802404C0, 0x802404C0, 0xB0)

VELM_SECTION_FUNCTIONS(section17, VELM_SECTION17_FLAG94_TARGET)

namespace game::section17 {

constexpr std::uint32_t kTargetFlag = 94;

// Overlay data: the two spawn routines' description lists and the first one's sprite script.
constexpr std::uint32_t kTargetList = 0x802407E0;
constexpr std::uint32_t kTargetScript = 0x802407D4;
constexpr std::uint32_t kLargeTargetList = 0x8024080C;

}  // namespace game::section17
