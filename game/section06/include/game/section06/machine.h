#pragma once
// Section 6's machine, kind 568: five idle sprite animations, switched to its running ones with a
// looping sound when it enters state 100, which also sets event flag 59.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION06_MACHINE(F, ALIAS)  \
    F(velm_s6_8023EED8, 0x8023EED8, 0xD0) \
    F(velm_s6_8023EFB0, 0x8023EFB0, 0xA0) \
    F(velm_s6_8023F050, 0x8023F050, 0xE8) \
    F(velm_s6_8023F138, 0x8023F138, 0x54)

VELM_SECTION_FUNCTIONS(section06, VELM_SECTION06_MACHINE)

namespace game::section06 {

constexpr std::int32_t kMachineRunning = 100;

// Overlay data: the description list and the first of the five idle and of the five running
// sprite scripts of part slots 2 to 6, 12 bytes apart.
constexpr std::uint32_t kKind568List = 0x8023F93C;
constexpr std::uint32_t kMachineIdleScripts = 0x8023F8C4;
constexpr std::uint32_t kMachineRunningScripts = 0x8023F900;

}  // namespace game::section06
