#pragma once
// Kind 274, the rolling chaser: it rests 110 above the ground until the player comes within 1000,
// drops to the ground with up to four bounces, turns toward the player and rolls after it, faster
// downhill, bouncing off walls with a random deflection, until the player is beyond 1500. It
// ignores hits and touches.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION41_ROLLING_CHASER(F, ALIAS)   \
    F(velm_s41_kind274_state1, 0x8022D770, 0xEC)  \
    F(velm_s41_kind274_state2, 0x8022D85C, 0x5AC) \
    F(velm_s41_kind274_behaviour, 0x8022DE08, 0x54)

VELM_SECTION_FUNCTIONS(section41, VELM_SECTION41_ROLLING_CHASER)

namespace game::section41 {

constexpr std::int32_t kRollerWaiting = 1;
constexpr std::int32_t kRollerRolling = 2;
// The sub-states of the rolling state, work +0x34.
enum RollerStep : std::int16_t { kRollerDropping = 0, kRollerTurning = 1, kRollerRoll = 2, kRollerStopping = 3 };

}  // namespace game::section41
