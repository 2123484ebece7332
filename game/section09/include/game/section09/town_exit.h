#pragma once
// Section 9's kind 590, the way to area 374: touched by the player while event flag 126 is set and
// flag 128 clear, it freezes the world, slides 45 units away, fades the screen out and requests
// the area.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION09_TOWN_EXIT(F, ALIAS)                \
    F(velm_s9_8023DF90, 0x8023DF90, 0x80)                 \
    /* The exit's contact: the player's touch, code 3. */ \
    F(velm_s9_8023E010, 0x8023E010, 0xA8)                 \
    F(velm_s9_8023E0B8, 0x8023E0B8, 0x128)

VELM_SECTION_FUNCTIONS(section09, VELM_SECTION09_TOWN_EXIT)

namespace game::section09 {

constexpr std::uint32_t kExitOpenFlag = 126;
constexpr std::uint32_t kExitClosedFlag = 128;
constexpr std::int16_t kExitArea = 374;

// Overlay data: the exit's description list.
constexpr std::uint32_t kKind590List = 0x8023E270;

}  // namespace game::section09
