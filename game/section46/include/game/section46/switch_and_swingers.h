#pragma once
// Section 46's switch, kind 557, which the player's body presses once: it sinks 20 units and sets
// event flag 110 for good; and its swinging objects, kind 558, which swing along the line from
// their spawn point to a target point when made while flag 110 is set, and stand still otherwise.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION46_SWITCH_AND_SWINGERS(F, ALIAS) \
    F(velm_s46_8023E268, 0x8023E268, 0xE8)           \
    F(velm_s46_8023E350, 0x8023E350, 0x88)           \
    F(velm_s46_8023E4A0, 0x8023E4A0, 0x60)           \
    F(velm_s46_8023E500, 0x8023E500, 0xD8)           \
    F(velm_s46_8023E5E8, 0x8023E5E8, 0x1BC)          \
    F(velm_s46_8023E7A4, 0x8023E7A4, 0x54)

VELM_SECTION_FUNCTIONS(section46, VELM_SECTION46_SWITCH_AND_SWINGERS)

namespace game::section46 {

constexpr std::int32_t kSwingerStill = 1;
constexpr std::int32_t kSwinging = 2;

// Overlay data: the switch's and the swinger's description lists; the swing's amplitude factor
// and its phase's factor to radians.
constexpr std::uint32_t kSwitchList = 0x8023E860;
constexpr std::uint32_t kSwingerList = 0x8023E874;
constexpr std::uint32_t kSwingAmplitudeFactor = 0x8023E8A0;
constexpr std::uint32_t kSwingFactor = 0x8023E8A8;

}  // namespace game::section46
