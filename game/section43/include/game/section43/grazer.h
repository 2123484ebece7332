#pragma once
// Kinds 323 and 324, the grazer and its mouth: the grazer blinks, walks in on a trigger for the
// frames its spawn point gives and grazes, turning slowly; a wanderer within 400 and 30 degrees in
// front makes it eat, opening its mouth, and every three wanderers swallowed leave one pickup 150
// behind it; the player within 250 startles it. The mouth rides 37 above it and swells as it eats.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION43_GRAZER(F, ALIAS)             \
    F(velm_s43_kind323_contact, 0x8022DD68, 0x28)   \
    F(velm_s43_kind323_state100, 0x8022DDD8, 0x140) \
    F(velm_s43_kind323_state101, 0x8022DF18, 0x59C) \
    F(velm_s43_kind323_behaviour, 0x8022E4B4, 0xFC) \
    F(velm_s43_kind324_state1, 0x8022E5C0, 0xC4)    \
    F(velm_s43_kind324_state2, 0x8022E684, 0x13C)   \
    F(velm_s43_kind324_behaviour, 0x8022E7C0, 0x54)

VELM_SECTION_FUNCTIONS(section43, VELM_SECTION43_GRAZER)

namespace game::section43 {

// The grazer's states: standing, walking in and grazing (the world's area triggers set 100, and
// 2, whose routine does nothing); the mouth's riding and swelling.
constexpr std::int32_t kGrazerStands = 1;
constexpr std::int32_t kGrazerWalksIn = 100;
constexpr std::int32_t kGrazerGrazes = 101;
constexpr std::int32_t kMouthRides = 1;
constexpr std::int32_t kMouthSwells = 2;
// The grazer's activity in state 101 (work +0x34).
enum GrazerActivity : std::int16_t { kGrazing = 0, kEating = 1, kStartled = 2 };
// The wanderers one pickup pays for.
constexpr std::int16_t kMealsPerPickup = 3;

}  // namespace game::section43
