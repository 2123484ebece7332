#pragma once
// Section 47's hopping object, kind 480, which jumps when the player comes within 300 units and
// goes when it lands; its weaving mover, kind 567, which only description lists make; and its
// message sign, kind 81, which the player examines.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION47_MOVERS_AND_SIGN(F, ALIAS) \
    F(velm_s47_8023F1E0, 0x8023F1E0, 0x80)       \
    F(velm_s47_8023F268, 0x8023F268, 0xE8)       \
    F(velm_s47_8023F3C0, 0x8023F3C0, 0x200)      \
    F(velm_s47_8023F5E4, 0x8023F5E4, 0x54)       \
    F(velm_s47_8023F638, 0x8023F638, 0x98)       \
    F(velm_s47_8023F6D0, 0x8023F6D0, 0x60)       \
    F(velm_s47_8023F730, 0x8023F730, 0x8)

VELM_SECTION_FUNCTIONS(section47, VELM_SECTION47_MOVERS_AND_SIGN)

namespace game::section47 {

// Overlay data: the description lists of kinds 480 and 81; kind 567's sprite script; the sign's
// message table of five entries; kind 567's weave factor and growth step.
constexpr std::uint32_t kHopperList = 0x8023FE34;
constexpr std::uint32_t kSignList = 0x8023FF00;
constexpr std::uint32_t kWeaverScript = 0x8023FE68;
constexpr std::uint32_t kSignMessages = 0x8023FEEC;
constexpr std::uint32_t kSignMessageCount = 5;
constexpr std::uint32_t kWeaveFactor = 0x8023FF68;
constexpr std::uint32_t kWeaverGrowStep = 0x8023FF70;

}  // namespace game::section47
