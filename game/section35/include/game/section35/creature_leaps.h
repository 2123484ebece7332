#pragma once
// The creature's states built from steps and jumps: the riser attack (5), the leap and hops (6),
// the marker jumps (8) and the double hop (9).

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION35_CREATURE_LEAPS(F, ALIAS)       \
    F(velm_s35_remaining_8021F7D0, 0x8021F7D0, 0x558) \
    F(velm_s35_remaining_8021FD28, 0x8021FD28, 0x634) \
    F(velm_s35_remaining_80220654, 0x80220654, 0x414) \
    F(velm_s35_creature_double_hop, 0x80220A68, 0x1F4)

VELM_SECTION_FUNCTIONS(section35, VELM_SECTION35_CREATURE_LEAPS)

namespace game::section35 {

// The step dispatches of states 5, 6 and 8: their jumps and tables (overlay data).
constexpr std::uint32_t kRiserAttackStepJump = 0x8021F864;
constexpr std::uint32_t kRiserAttackSteps = 0x802212A0;
constexpr std::uint32_t kLeapStepJump = 0x8021FDC4;
constexpr std::uint32_t kLeapSteps = 0x802212B8;
constexpr std::uint32_t kMarkerJumpStepJump = 0x802207C8;
constexpr std::uint32_t kMarkerJumpSteps = 0x802212E0;
// The distance-to-speed factors of the leap and of the hops (overlay doubles).
constexpr std::uint32_t kLeapSpeedFactor = 0x802212D0;
constexpr std::uint32_t kHopSpeedFactor = 0x802212D8;

}  // namespace game::section35
