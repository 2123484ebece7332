#pragma once
// Section 19's shuttle, kind 507: once flags 65 and 66 are both set it rests until the player
// comes within 50 units horizontally, then runs waypoints 1 to 5 at 30 units a tick, rests again
// and runs back through 4 to 0, and so on; its travel sound stops when it arrives or when the
// player is more than 1000 units away.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION19_SHUTTLE(F, ALIAS)    \
    F(velm_s19_8023D94C, 0x8023D94C, 0x80)  \
    F(velm_s19_8023D9D4, 0x8023D9D4, 0x50)  \
    F(velm_s19_8023DA24, 0x8023DA24, 0x2B4) \
    F(velm_s19_8023DCD8, 0x8023DCD8, 0x54)

VELM_SECTION_FUNCTIONS(section19, VELM_SECTION19_SHUTTLE)

namespace game::section19 {

constexpr std::int32_t kShuttleWaiting = 1;
constexpr std::int32_t kShuttleRunning = 2;

// Overlay data: the shuttle's description list, its six waypoints (x and z halfwords) and the
// double within which it has reached its target.
constexpr std::uint32_t kShuttleList = 0x8023ED04;
constexpr std::uint32_t kShuttleWaypoints = 0x8023ECEC;
constexpr std::uint32_t kWaypointCount = 6;
constexpr std::uint32_t kShuttleArrival = 0x8023EDD0;

// The sounds of a departure (slot 0) and of the travel (slot 2).
constexpr std::uint32_t kShuttleDepartureSound = 242;
constexpr std::uint32_t kShuttleTravelSound = 262;

}  // namespace game::section19
