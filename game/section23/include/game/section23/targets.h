#pragma once
// The targets (object slots 30-59): the per-tick wave decision and the targets' steps by phase.
// During play a target starts counting as past its line at x 740, walks from 350 and ends the play
// phase at 80; a hit one leaves with a hit effect. After play the walk plays to its end and holds.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_TARGETS(F, ALIAS)              \
    /* a0 slot, a1 object, a2 target record. */       \
    F(velm_s23_target_advance, 0x801C5E1C, 0x118)     \
    /* a0 slot, a1 object. */                         \
    F(velm_s23_target_results_step, 0x801C5F34, 0x50) \
    F(velm_s23_mini_801C5F84, 0x801C5F84, 0x134)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_TARGETS)

namespace game::section23 {

// s32: lowered every tick; a wave may enter at 0 or below.
constexpr std::uint32_t kWaveCountdown = 0x801C9084;

}  // namespace game::section23
