#pragma once
// Kind 318, the charging ground creature: it stands, looks around in three swings and charges the
// way it faces, steering toward the player within 600; state 2 is a plain chase at speed 26. Its
// last hit tips it over; it hops, falls and is destroyed with its drop.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION11_GROUND_CHARGER(F, ALIAS)    \
    F(velm_s11_kind318_state1, 0x8022D7CC, 0x3E0)  \
    F(velm_s11_kind318_state2, 0x8022DBAC, 0x19C)  \
    F(velm_s11_kind318_state10, 0x8022DD48, 0x128) \
    F(velm_s11_kind318_behaviour, 0x8022DE70, 0x80)

VELM_SECTION_FUNCTIONS(section11, VELM_SECTION11_GROUND_CHARGER)

namespace game::section11 {

constexpr std::int32_t kChargerLookAround = 1;
constexpr std::int32_t kChargerChase = 2;

}  // namespace game::section11
