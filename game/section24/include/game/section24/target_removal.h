#pragma once
// The targets' steps, by kind: a multiple of 11 gives way to a burst and a common target to a hit
// effect in the tick the shot hits it; a multiple of 31 spins for 19 ticks first, and the jumping
// target (a multiple of 29), which jumps every 40 ticks, likewise.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_TARGET_REMOVAL(F, ALIAS)         \
    /* a0 target slot, a1 its object, a2 its record. */ \
    F(velm_s24_target11_step, 0x801C61F4, 0x3C)         \
    /* a0 target slot, a1 its object, a2 its record. */ \
    F(velm_s24_target29_step, 0x801C6230, 0x190)        \
    /* a0 target slot, a1 its object, a2 its record. */ \
    F(velm_s24_target31_step, 0x801C63C0, 0xC0)         \
    /* a0 target slot, a1 its object, a2 its record. */ \
    F(velm_s24_common_target_step, 0x801C6480, 0x3C)    \
    /* a0 target slot. */                               \
    F(velm_s24_target_step, 0x801C64BC, 0x11C)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_TARGET_REMOVAL)
// The actor's side of the game calls the targets its items.
VELM_FUNCTION_NAME_ALIAS(section24, velm_s24_item_update, velm_s24_target_step)

namespace game::section24 {

// The jumping target's constants (f64, the section's data): the fall of its vertical speed a tick,
// and the speeds above and below which it can be hit in the air.
constexpr std::uint32_t kJumpFall = 0x801CA120;
constexpr std::uint32_t kHittableRising = 0x801CA128;
constexpr std::uint32_t kHittableFalling = 0x801CA130;

}  // namespace game::section24
