#pragma once
// The one-shot burst of a player who drops out: a hidden model riding with the player until the
// course step asks for it, then played once at height 200, shrinking over its last part.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION22_BURSTS(F, ALIAS)         \
    /* a0 player n (1-4). */                    \
    F(velm_s22_burst_init, 0x801C5590, 0x138)   \
    /* a0 player n (1-4). */                    \
    F(velm_s22_burst_update, 0x801C56C8, 0x1BC) \
    /* a0 player n (1-4). */                    \
    F(velm_s22_burst_draw, 0x801C5884, 0x130)

VELM_SECTION_FUNCTIONS(section22, VELM_SECTION22_BURSTS)

namespace game::section22 {
// The burst stages in the record: none, asked for by the course step, playing.
constexpr std::int32_t kBurstIdle = 0;
constexpr std::int32_t kBurstRequested = 1;
constexpr std::int32_t kBurstPlaying = 2;
}  // namespace game::section22
