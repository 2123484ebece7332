#pragma once
// Section 6's turning wheel: the hub, kind 562, with four kind-564 objects it places on a circle
// of radius 350 in its own x-y plane, and a second turning object, kind 563; both hubs turn 2
// degrees a tick about their z axis once created while event flag 59 is set.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION06_TURNING_WHEEL(F, ALIAS) \
    F(velm_s6_8023EADC, 0x8023EADC, 0x10C)     \
    F(velm_s6_8023EBE8, 0x8023EBE8, 0xA8)      \
    F(velm_s6_8023ECA0, 0x8023ECA0, 0x38)      \
    F(velm_s6_8023ECD8, 0x8023ECD8, 0x54)      \
    F(velm_s6_8023ED3C, 0x8023ED3C, 0x19C)

VELM_SECTION_FUNCTIONS(section06, VELM_SECTION06_TURNING_WHEEL)

namespace game::section06 {

// The flag that starts the hubs and that the machine sets.
constexpr std::uint32_t kMachineFlag = 59;
constexpr std::int32_t kHubTurning = 2;

// Overlay data: the hub's, its children's and the second hub's description lists.
constexpr std::uint32_t kKind562List = 0x8023F838;
constexpr std::uint32_t kHubChildList = 0x8023F858;
constexpr std::uint32_t kKind563List = 0x8023F848;

}  // namespace game::section06
