#pragma once
// Kind 291, the swaying charger: it rises, then above its hit-point threshold aims at the player and
// charges with a sine sway, and at or below it creeps toward the player growing a kind-292 ball that
// it releases once big enough; contacts and walls make it recoil; a killing hit tips it over,
// shrinks it and destroys it with its drop.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION40_SWAYING_CHARGER(F, ALIAS)   \
    F(velm_s40_kind291_state1, 0x8022DCB8, 0x158)  \
    F(velm_s40_kind291_state2, 0x8022DE10, 0x3F4)  \
    F(velm_s40_kind291_state3, 0x8022E204, 0x4F0)  \
    F(velm_s40_kind291_state10, 0x8022E6F4, 0x258) \
    F(velm_s40_kind291_behaviour, 0x8022E94C, 0x98)

VELM_SECTION_FUNCTIONS(section40, VELM_SECTION40_SWAYING_CHARGER)

namespace game::section40 {

constexpr std::int32_t kChargerRise = 1;
constexpr std::int32_t kChargerCharge = 2;
constexpr std::int32_t kChargerLaunch = 3;
// The phases of the charge state (work +0x34).
enum ChargePhase : std::int16_t { kChargeAim = 0, kChargeRun = 1 };
// The phases of the launching state (work +0x34).
enum LaunchPhase : std::int16_t { kLaunchWindUp = 0, kLaunchAim = 1, kLaunchHold = 2, kLaunchBackOff = 3 };

}  // namespace game::section40
