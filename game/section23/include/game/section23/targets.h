#pragma once
// The targets (object slots 30-59): the waves that bring them in, the per-tick wave decision and
// the targets' steps by phase.
// During play a target starts counting as past its line at x 740, walks from 350 and ends the play
// phase at 80; a hit one leaves with a hit effect. After play the walk plays to its end and holds.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_TARGETS(F, ALIAS)              \
    F(velm_s23_spawn_wave, 0x801C5BA4, 0x278)         \
    /* a0 slot, a1 object, a2 target record. */       \
    F(velm_s23_target_advance, 0x801C5E1C, 0x118)     \
    /* a0 slot, a1 object. */                         \
    F(velm_s23_target_results_step, 0x801C5F34, 0x50) \
    F(velm_s23_mini_801C5F84, 0x801C5F84, 0x134)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_TARGETS)

namespace game::section23 {

// The wave script: 16-byte entries of kind (-1 ends a wave), x, y and z (s32 each); and the target
// kinds: 12-byte rows of model item, animation item (ROM table 0) and yaw in degrees (s32 each).
// Both are the section's data.
constexpr std::uint32_t kWaveScript = 0x801C8484;
constexpr std::uint32_t kWaveEntrySize = 16;
constexpr std::uint32_t kTargetKinds = 0x801C8460;
constexpr std::uint32_t kTargetKindSize = 12;

// s32: lowered every tick; a wave may enter at 0 or below.
constexpr std::uint32_t kWaveCountdown = 0x801C9084;

}  // namespace game::section23
