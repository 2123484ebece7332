#pragma once
// Kind 310, the orbiting creature of the splitting family: it circles its spawn point on a
// vertical circle of radius 300 facing the player, drops toward a player within 600 as it passes
// the top, and on landing chases as the family does. It orbits only once.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION11_ORBITING_CREATURE(F, ALIAS) \
    F(velm_s11_kind310_state1, 0x8022FE6C, 0x2D0)  \
    F(velm_s11_kind310_state3, 0x8023013C, 0x120)  \
    F(velm_s11_kind310_state10, 0x8023025C, 0xB4)  \
    F(velm_s11_kind310_behaviour, 0x80230310, 0x180)

VELM_SECTION_FUNCTIONS(section11, VELM_SECTION11_ORBITING_CREATURE)

namespace game::section11 {

constexpr std::int32_t kOrbit = 1;
constexpr std::int32_t kOrbitDrop = 3;
constexpr std::int32_t kOrbitDormant = 4;
// Overlay data: the down state's scripts of parts 2 and 3, and the orbit's degrees as radians.
constexpr std::uint32_t kOrbitDownScript2 = 0x8023060C;
constexpr std::uint32_t kOrbitDownScript3 = 0x80230624;
constexpr std::uint32_t kOrbitRadians = 0x80230718;

}  // namespace game::section11
