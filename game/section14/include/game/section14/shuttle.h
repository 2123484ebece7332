#pragma once
// Section 14's shuttle, kind 520: with a nonzero spawn parameter it travels back and forth at 10
// units a frame between its creation point and a far point in the x-y plane; its model pulses in
// state 1 and grows to full size once a trigger sets state 100.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION14_SHUTTLE(F, ALIAS)    \
    F(velm_s14_8023DBAC, 0x8023DBAC, 0xF0)  \
    F(velm_s14_8023DCA4, 0x8023DCA4, 0x160) \
    F(velm_s14_8023DE04, 0x8023DE04, 0xA0)  \
    F(velm_s14_8023DEA4, 0x8023DEA4, 0x1E8)

VELM_SECTION_FUNCTIONS(section14, VELM_SECTION14_SHUTTLE)

namespace game::section14 {

constexpr std::int32_t kShuttleGrowing = 100;

// Overlay data: the shuttle's description list; the pulse's angle factor, scale and offset; the
// growth's end and step.
constexpr std::uint32_t kShuttleList = 0x8023E538;
constexpr std::uint32_t kPulseAngleFactor = 0x8023E5E0;
constexpr std::uint32_t kPulseScale = 0x8023E5E8;
constexpr std::uint32_t kPulseOffset = 0x8023E5F0;
constexpr std::uint32_t kGrowthEnd = 0x8023E5F8;
constexpr std::uint32_t kGrowthStep = 0x8023E600;

}  // namespace game::section14
