#pragma once
// Kind 315, the shot kinds 312 and 314 fire: speed 30 along a heading and a pitch, destroyed on
// any contact, wall or floor; a shot of kind 312 homes its pitch on the player.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION10_CAVE_SHOTS(F, ALIAS)    \
    F(velm_s10_kind315_fly, 0x8021F508, 0x2C4) \
    F(velm_s10_kind315_behaviour, 0x8021F804, 0x5C)

VELM_SECTION_FUNCTIONS(section10, VELM_SECTION10_CAVE_SHOTS)

namespace game::section10 {

// Overlay data: the shot's description list and the double that scales the folded launch angle a
// kind-312 shooter hands over.
constexpr std::uint32_t kShotList = 0x8021F91C;
constexpr std::uint32_t kShotLaunchFactor = 0x8021F9B8;

}  // namespace game::section10
