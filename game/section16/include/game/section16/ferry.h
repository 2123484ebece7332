#pragma once
// Object kind 512, the ferry: it shuttles along seven waypoints between two landings, turning on
// the spot toward each next waypoint, and at a landing makes a half-turn and waits for the player
// to board from the landing side.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION16_FERRY(F, ALIAS)            \
    F(velm_s16_kind512_state1, 0x8022DA14, 0x540) \
    F(velm_s16_kind512_behaviour, 0x8022DF54, 0x34)

VELM_SECTION_FUNCTIONS(section16, VELM_SECTION16_FERRY)

namespace game::section16 {

// Overlay data: the waypoints, seven {x, z} halfword pairs; the sprite script of part slot 2; the
// arrival tolerance per unit of cruise speed and the turn-step factor.
constexpr std::uint32_t kFerryWaypoints = 0x80231930;
constexpr std::uint32_t kFerryWaypointCount = 7;
constexpr std::uint32_t kFerryScript = 0x80231954;
constexpr std::uint32_t kFerryArrivalTolerance = 0x80231BB0;
constexpr std::uint32_t kFerryTurnFactor = 0x80231BB8;

}  // namespace game::section16
