#pragma once
// The cubes' stop geometry: the degrees a cube still turns to its next 90-degree stop, the brake
// that makes a stopped column's cube creep onto that stop, and the test whether a cube shows the
// target face.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION26_CUBE_STOP_GEOMETRY(F, ALIAS)                 \
    /* a0 player, a1 column, a2 row; v0 degrees to the stop. */     \
    F(velm_s26_cube_distance_to_stop, 0x801C4334, 0x2B4)            \
    /* a0 player, a1 column, a2 row, a3 cube cell. */               \
    F(velm_s26_cube_brake, 0x801C4970, 0x88)                        \
    /* a0 player, a1 column, a2 row; v0 1 when the target shows. */ \
    F(velm_s26_cube_shows_target, 0x801C49F8, 0x1AC)

VELM_SECTION_FUNCTIONS(section26, VELM_SECTION26_CUBE_STOP_GEOMETRY)

namespace game::section26 {

constexpr std::int32_t kQuarterTurn = 90;

}  // namespace game::section26
