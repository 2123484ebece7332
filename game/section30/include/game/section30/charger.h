#pragma once
// Kind 350, the charger: an opening run that speeds up while its height changes, then patrol or
// charge by the player's distance; any damaging hit ends it in the spin-hop death. Its spawn
// routine, which brings its follower, is in shared_routines.h.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION30_CHARGER(F, ALIAS)       \
    F(velm_s30_k350_message, 0x8021E944, 0x44) \
    F(velm_s30_k350_run, 0x8021E988, 0x310)    \
    F(velm_s30_k350_patrol, 0x8021EC98, 0x338) \
    F(velm_s30_k350_charge, 0x8021EFD0, 0x4A8) \
    F(velm_s30_k350_dying, 0x8021F478, 0x100)  \
    F(velm_s30_k350_update, 0x8021F578, 0x98)

VELM_SECTION_FUNCTIONS(section30, VELM_SECTION30_CHARGER)

namespace game::section30 {

enum ChargerState : std::int32_t { kChargerRun = 1, kChargerPatrol = 2, kChargerCharge = 3 };

// The double the charge's speed is multiplied by around its obstacle test (overlay data).
constexpr std::uint32_t kChargerProbeSpeedFactor = 0x802212A0;

}  // namespace game::section30
