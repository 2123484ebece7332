#pragma once
// The world section's kinds that follow event flags: kinds 481 and 482, placed hidden in area 150
// until five flags are set, and the reward containers 485-487, which each name a flag and a prize:
// opened, a container sets its flag, releases its prize at frame 87 of its opening and counts it;
// a container whose flag is set is placed open and releases nothing.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_REWARD_KINDS(F, ALIAS) \
    F(velm_kind481_spawn, 0x801EB1C4, 0x114)  \
    F(velm_kind482_spawn, 0x801EB2D8, 0x168)  \
    F(velm_kind481_update, 0x801EB440, 0xA8)  \
    F(velm_kind485_spawn, 0x801EB4E8, 0x188)  \
    F(velm_kind485_open, 0x801EB670, 0x14C)   \
    F(velm_kind485_update, 0x801EB7BC, 0x68)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_REWARD_KINDS)

namespace game::section03 {

// A reward container's states besides the normal one: opening (entered from outside its own
// routines) and open, resting at the last frame of its opening.
constexpr std::int32_t kRewardOpening = 100;
constexpr std::int32_t kRewardOpen = 101;

}  // namespace game::section03
