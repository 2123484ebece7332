#pragma once
// Section 12's switches, kinds 560 and 561: the player's body presses one once, and it sinks 20
// units and sets its event flag (106 and 107) for good; a switch made with its flag set sits low.

#include "game/function_table.h"
#include "game/stage_overlays/shared_stage_objects.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION12_SWITCHES(F, ALIAS)      \
    F(velm_s12_8023EE58, 0x8023EE58, 0xE8)     \
    F(velm_s12_8023EF40, 0x8023EF40, 0xE8)     \
    F(velm_s12_8023F028, 0x8023F028, 0xD8)     \
    ALIAS(velm_s12_8023F108, 0x8023F108, 0xC0) \
    F(velm_s12_8023F1C8, 0x8023F1C8, 0x60)

VELM_SECTION_FUNCTIONS(section12, VELM_SECTION12_SWITCHES)

namespace game::section12 {

constexpr std::int16_t kFirstSwitchKind = 560;
constexpr std::uint32_t kFirstSwitchFlag = 106;
constexpr std::uint32_t kSecondSwitchFlag = 107;

// Overlay data: the description lists of kinds 560 and 561.
constexpr std::uint32_t kFirstSwitchList = 0x8023FB40;
constexpr std::uint32_t kSecondSwitchList = 0x8023FB54;

}  // namespace game::section12
