#pragma once
// The player's per-tick update (input, timers, the current state's control and motion routines
// through the state table, movement and collision by mode, animation, the float object following)
// and its draw in each of the world's two draw passes.

#include "game/function_table.h"
#include "game/section03/player_collision.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_PLAYER_UPDATE(F, ALIAS) \
    /* a0 controller number, from 1. */        \
    F(velm_player_update, 0x801C8B28, 0x680)   \
    /* a0 pass, 0 or 1. */                     \
    F(velm_player_draw, 0x801C91A8, 0x1BC)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_PLAYER_UPDATE)

namespace game::section03 {

// The camera's heading in degrees.
constexpr std::uint32_t kCameraHeading = 0x801A9A14;

}  // namespace game::section03
