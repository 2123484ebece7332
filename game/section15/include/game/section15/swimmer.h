#pragma once
// Kind 336, the swimmer: back and forth in 50-tick legs with a bobbing pitch, 150 from the floor
// and from what lies above, chasing the player within 400 (measured flat) at a speed that follows
// its stroke, and back to its legs beyond 800.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION15_SWIMMER(F, ALIAS)             \
    F(velm_s15_kind336_spawn, 0x80220FA8, 0xB4)      \
    F(velm_s15_kind336_patrol, 0x802210C0, 0x318)    \
    F(velm_s15_kind336_chase, 0x802213D8, 0x5F4)     \
    F(velm_s15_kind336_flip_fall, 0x802219CC, 0x188) \
    F(velm_s15_kind336_behaviour, 0x80221B54, 0x80)

VELM_SECTION_FUNCTIONS(section15, VELM_SECTION15_SWIMMER)

namespace game::section15 {

enum SwimmerState : std::int32_t { kSwimmerPatrol = 1, kSwimmerChase = 2 };

// Overlay data: the spawn list, and the doubles of the share of the stroke's length at which its
// speed turns down, the stroke-to-speed factor and the share of the turn back a tick.
constexpr std::uint32_t kKind336List = 0x80223B1C;
constexpr std::uint32_t kKind336StrokeTurn = 0x80223CA0;
constexpr std::uint32_t kKind336StrokeSpeed = 0x80223CA8;
constexpr std::uint32_t kKind336TurnShare = 0x80223CB0;

}  // namespace game::section15
