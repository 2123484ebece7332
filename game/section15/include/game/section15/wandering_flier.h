#pragma once
// Kind 330, the flier that wanders at speed 3, 50 above the floor, chases the player at speed 6
// within 500 and gives up beyond 750, and never rises above the ceiling its spawn point gives.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION15_WANDERING_FLIER(F, ALIAS)    \
    F(velm_s15_kind330_spawn, 0x8021D6D0, 0xD8)     \
    F(velm_s15_kind330_wander, 0x8021D80C, 0x418)   \
    F(velm_s15_kind330_chase, 0x8021DC24, 0x53C)    \
    F(velm_s15_kind330_flip_fall, 0x8021E160, 0xE0) \
    F(velm_s15_kind330_behaviour, 0x8021E240, 0xC0)

VELM_SECTION_FUNCTIONS(section15, VELM_SECTION15_WANDERING_FLIER)

namespace game::section15 {

enum FlierState : std::int32_t { kFlierWander = 1, kFlierChase = 2 };

// Overlay data: the spawn list, the part-2 scripts of wandering and chasing, and the doubles of
// the turn's share a tick while wandering and chasing and of the roll's while falling.
constexpr std::uint32_t kKind330List = 0x80223A44;
constexpr std::uint32_t kKind330WanderScript = 0x80223A38;
constexpr std::uint32_t kKind330ChaseScript = 0x80223A2C;
constexpr std::uint32_t kKind330WanderTurnShare = 0x80223BF0;
constexpr std::uint32_t kKind330ChaseTurnShare = 0x80223BF8;
constexpr std::uint32_t kKind330RollShare = 0x80223C00;

}  // namespace game::section15
