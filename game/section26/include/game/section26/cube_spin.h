#pragma once
// The cube phase step: what each cube does in a tick by the race's phase (the start turn to the
// target face, the fast spin, the reveal one cube after another, the play spin and its settling
// on a stop), and the turn that moves a cube's angle and steps its six face animations.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION26_CUBE_SPIN(F, ALIAS)                         \
    /* a0 player, a1 column, a2 row, a3 angle step, sp+16 axis. */ \
    F(velm_s26_cube_turn, 0x801C41F0, 0x144)                       \
    /* a0 angle step out, a1 axis out, a2 cube cell. */            \
    F(velm_s26_cube_spin_params, 0x801C489C, 0x50)                 \
    /* a0 axis word. */                                            \
    F(velm_s26_axis_for_target, 0x801C48EC, 0x38)                  \
    /* a0 angle step out, a1 axis out. */                          \
    F(velm_s26_target_turn, 0x801C4924, 0x4C)                      \
    /* a0 player, a1 column, a2 row. */                            \
    F(velm_s26_mini_801C4BA4, 0x801C4BA4, 0x25C)                   \
    /* a0 player. */                                               \
    F(velm_s26_player_cubes_update, 0x801C4E00, 0x68)

VELM_SECTION_FUNCTIONS(section26, VELM_SECTION26_CUBE_SPIN)

namespace game::section26 {

// The cube step's table of phase cases (phases 0-5).
constexpr std::uint32_t kCubePhaseCases = 0x801C7A80;
// The jump through it, for the fatal report of a phase outside the table.
constexpr std::uint32_t kCubePhaseJump = 0x801C4C24;
constexpr std::int32_t kCubePhaseCaseCount = 6;
// The fast spin of phases 1 and 3.
constexpr std::int32_t kFastSpin = 30;

}  // namespace game::section26
