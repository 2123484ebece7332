#pragma once
// Kinds 328 and 329, the launcher's shots: 328 swells toward twice its size for five frames, then
// grows by a step, flying at 20 along the yaw it was made with and tilting toward the player; 329
// hangs beside its parent and grows until let go, then flies at 15 homing on the player. Both end
// on their first contact, wall or ground.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION13_LAUNCHER_SHOTS(F, ALIAS)     \
    F(velm_s13_kind328_state1, 0x8022E5B4, 0x230)   \
    F(velm_s13_kind328_behaviour, 0x8022E81C, 0x54) \
    F(velm_s13_kind329_state1, 0x8022E8DC, 0x320)   \
    F(velm_s13_kind329_behaviour, 0x8022EC34, 0x54)

VELM_SECTION_FUNCTIONS(section13, VELM_SECTION13_LAUNCHER_SHOTS)

namespace game::section13 {

// The held shot's phases, work +0x34.
enum HeldShotPhase : std::int16_t { kShotHeld = 0, kShotFlying = 1 };

}  // namespace game::section13
