#pragma once
// Kinds 395 to 397, the vent, its crown and its puffs: the vent lies dormant until the player comes
// within 500 or hits it, then erupts in 20-frame bursts of ten puffs, shaking, with pauses of 50 to
// 99 frames; destroyed, it sets event flag 88 and never comes back. The crown, 130 above it, goes
// with it; a puff flies off at 40, slows, grows, fades and ends.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION43_VENT(F, ALIAS)               \
    F(velm_s43_kind395_contact, 0x8022E908, 0x6C)   \
    F(velm_s43_kind395_state1, 0x8022E974, 0xB0)    \
    F(velm_s43_kind395_state2, 0x8022EA24, 0x248)   \
    F(velm_s43_kind395_state10, 0x8022EC6C, 0x50)   \
    F(velm_s43_kind395_behaviour, 0x8022ECBC, 0x80) \
    F(velm_s43_kind396_behaviour, 0x8022ED4C, 0x64) \
    F(velm_s43_kind397_state1, 0x8022EE08, 0x228)   \
    F(velm_s43_kind397_behaviour, 0x8022F054, 0x54)

VELM_SECTION_FUNCTIONS(section43, VELM_SECTION43_VENT)

namespace game::section43 {

constexpr std::int32_t kVentDormant = 1;
constexpr std::int32_t kVentErupts = 2;
// The phases of the erupting state (work +0x34).
enum VentPhase : std::int16_t { kVentOpening = 0, kVentBurst = 1, kVentPause = 2 };

}  // namespace game::section43
