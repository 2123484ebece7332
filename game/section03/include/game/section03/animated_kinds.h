#pragma once
// The world section's kinds with simple behaviours: the shuttle (263) that goes back and forth
// between its creation point and a far point, the object that grows upward once along a sine
// curve (484), the one that plays its animation once and vanishes (536), the one that starts its
// animation at a phase from its spawn point (547), and kind 544, which is only placed.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_ANIMATED_KINDS(F, ALIAS) \
    F(velm_kind263_spawn, 0x801E9F20, 0xE0)     \
    F(velm_kind263_update, 0x801EA000, 0x190)   \
    F(velm_kind484_spawn, 0x801EACEC, 0x88)     \
    F(velm_kind484_update, 0x801EAD74, 0xE0)    \
    F(velm_kind536_update, 0x801EAE6C, 0x64)    \
    F(velm_kind544_spawn, 0x801EAED0, 0x98)     \
    F(velm_kind547_spawn, 0x801EAFBC, 0xA0)     \
    F(velm_kind547_start, 0x801EB05C, 0x90)     \
    F(velm_kind547_update, 0x801EB0EC, 0x54)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_ANIMATED_KINDS)

namespace game::section03 {

// The double of the growing kind's growth step per tick.
namespace animated_kind_doubles {
inline constexpr std::uint32_t kGrowthRadians = 0x80211688;
}  // namespace animated_kind_doubles

}  // namespace game::section03
