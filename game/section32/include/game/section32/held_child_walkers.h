#pragma once
// Kinds 283 and 284, the walker and the sentry with a held child: both stand on the ground, turn
// toward a near player and, at close range, stop and hold a child at their own place, releasing it
// when the player steps back. Kind 283 wanders, turning by random angles, walking and chasing;
// kind 284 stands and watches. Defeated, both shrink away.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION32_HELD_CHILD_WALKERS(F, ALIAS)  \
    F(velm_s32_k283_turn, 0x80220304, 0x3A0)         \
    F(velm_s32_k283_walk, 0x802206A4, 0x1F8)         \
    F(velm_s32_k283_chase, 0x8022089C, 0x220)        \
    F(velm_s32_k283_attack, 0x80220ABC, 0x208)       \
    F(velm_s32_k283_defeat, 0x80220CC4, 0x130)       \
    F(velm_s32_remaining_80220DF4, 0x80220DF4, 0x8C) \
    F(velm_s32_k284_watch, 0x80220F68, 0x17C)        \
    F(velm_s32_k284_attack, 0x802210E4, 0x1EC)       \
    F(velm_s32_k284_defeat, 0x802212D0, 0x114)       \
    F(velm_s32_k284_update, 0x802213E4, 0x80)

VELM_SECTION_FUNCTIONS(section32, VELM_SECTION32_HELD_CHILD_WALKERS)

namespace game::section32 {

// The held child's description list and the sprite scripts of part slot 2 while the walker does
// not attack and while it does (overlay data).
constexpr std::uint32_t kHeldChildList = 0x80222DA0;
constexpr std::uint32_t kCalmScript = 0x80222D28;
constexpr std::uint32_t kAttackScript = 0x80222D34;
// Kind 283's jump over its states 1 to 10 and the table it jumps through (overlay data).
constexpr std::uint32_t kKind283StateJump = 0x80220E24;
constexpr std::uint32_t kKind283StateTable = 0x80222EE0;

}  // namespace game::section32
