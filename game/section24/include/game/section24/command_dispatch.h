#pragma once
// The actor's command states: the stuck reaction the move starts when the actor has made no
// progress for 100 ticks.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_COMMAND_DISPATCH(F, ALIAS) \
    /* a0 object (unused), a1 actor record. */    \
    F(velm_s24_start_stuck_reaction, 0x801C7204, 0x20)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_COMMAND_DISPATCH)

namespace game::section24 {

// The stuck reaction's state, which no routine runs, and its animation.
constexpr std::int32_t kStuckState = 45;
constexpr std::int32_t kStuckAnimation = 16;

}  // namespace game::section24
