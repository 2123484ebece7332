#pragma once
// The area exits the player touches: kind 109, which walks the player to a point in front of it,
// raises an object above it and leaves the world for another game mode; and kind 483, a spinning
// object that sprouts two objects, shrinks them, wipes the screen and changes to the destination
// the current area chooses. The touch freezes the world except the exit and starts its sequence.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_EXIT_KINDS(F, ALIAS)       \
    F(velm_kind109_spawn, 0x801EA4DC, 0x9C)       \
    F(velm_exit_contact, 0x801EA578, 0x5C)        \
    F(velm_kind109_enter, 0x801EA5D4, 0x298)      \
    F(velm_kind109_update, 0x801EA86C, 0x34)      \
    /* The destination of kind 483's sequence. */ \
    F(velm_s3_core_801EA8A0, 0x801EA8A0, 0xF8)    \
    F(velm_kind483_spawn, 0x801EA998, 0x110)      \
    ALIAS(velm_exit_contact, 0x801EAAA8, 0x5C)    \
    F(velm_kind483_enter, 0x801EAB04, 0x198)      \
    F(velm_kind483_update, 0x801EAC9C, 0x50)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_EXIT_KINDS)

namespace game::section03 {

// The state an exit enters when the player touches it.
constexpr std::int32_t kExitSequence = 2;

}  // namespace game::section03
