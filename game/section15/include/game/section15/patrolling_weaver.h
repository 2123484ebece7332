#pragma once
// Kind 331, the flier that patrols back and forth along its yaw at speed 20 and, once the player
// has come within 600, weaves for 60 ticks once a leg until the player is beyond 1200.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION15_PATROLLING_WEAVER(F, ALIAS)  \
    F(velm_s15_kind331_spawn, 0x8021E300, 0xC8)     \
    F(velm_s15_kind331_patrol, 0x8021E42C, 0x12C)   \
    F(velm_s15_kind331_weave, 0x8021E558, 0x35C)    \
    F(velm_s15_kind331_flip_fall, 0x8021E8B4, 0xE0) \
    F(velm_s15_kind331_behaviour, 0x8021E994, 0x80)

VELM_SECTION_FUNCTIONS(section15, VELM_SECTION15_PATROLLING_WEAVER)

namespace game::section15 {

enum WeaverState : std::int32_t { kWeaverPatrol = 1, kWeaverWeave = 2 };

// Overlay data: the spawn list, the part-2 scripts of patrolling and weaving, the double that
// turns a phase in degrees into the sine's argument and the roll's share a tick while falling.
constexpr std::uint32_t kKind331List = 0x80223A90;
constexpr std::uint32_t kKind331PatrolScript = 0x80223A84;
constexpr std::uint32_t kKind331WeaveScript = 0x80223A78;
constexpr std::uint32_t kKind331PhaseFactor = 0x80223C08;
constexpr std::uint32_t kKind331RollShare = 0x80223C10;

}  // namespace game::section15
