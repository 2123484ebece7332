#pragma once
// Kind 281, the crouching charger: it runs about in straight stretches, stopping to turn or to pause
// and call; near the player it crouches to half size, turns to face the player, calls and charges.
// A hit restores its size and turns it away; defeated, it flattens.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION31_CROUCHING_CHARGER(F, ALIAS)   \
    F(velm_s31_k281_message, 0x80221764, 0x98)       \
    F(velm_s31_k281_roam, 0x802217FC, 0x35C)         \
    F(velm_s31_k281_turn, 0x80221B58, 0x270)         \
    F(velm_s31_k281_charge, 0x80221DC8, 0x3E0)       \
    F(velm_s31_k281_pause, 0x802221A8, 0x220)        \
    F(velm_s31_k281_flatten_death, 0x802223C8, 0x90) \
    F(velm_s31_remaining_80222458, 0x80222458, 0x8C)

VELM_SECTION_FUNCTIONS(section31, VELM_SECTION31_CROUCHING_CHARGER)

namespace game::section31 {

enum ChargerState : std::int32_t { kChargerRoam = 1, kChargerTurn = 2, kChargerCharge = 3, kChargerPause = 4 };

// Kind 281's jump over its states 1 to 10 and the table it jumps through (overlay data).
constexpr std::uint32_t kKind281StateJump = 0x80222488;
constexpr std::uint32_t kKind281StateTable = 0x80223988;

}  // namespace game::section31
