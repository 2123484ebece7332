#pragma once
// Kind 398, the circling creature: it flies a circle about x 0, z 0 at its spawn height, the inner
// one (radius 1900, +1.2 degrees a frame) when spawned at height 0, else the outer (3200, -1.2),
// facing along its path; when down it slows, plays its last animation, sinks and vanishes.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION16_CIRCLING_CREATURE(F, ALIAS) \
    F(velm_s16_kind398_state1, 0x802315A0, 0xE4)   \
    F(velm_s16_kind398_state10, 0x80231684, 0x118) \
    F(velm_s16_kind398_behaviour, 0x8023179C, 0x164)

VELM_SECTION_FUNCTIONS(section16, VELM_SECTION16_CIRCLING_CREATURE)

namespace game::section16 {

// Overlay data: the sprite scripts of part slots 2, 3 and 4; the decay of the turning rate and the
// degrees-to-radians factor.
constexpr std::uint32_t kCirclerScripts[] = {0x80231B5C, 0x80231B68, 0x80231B74};
constexpr std::uint32_t kCirclerDecay = 0x80231EC0;
constexpr std::uint32_t kCirclerRadians = 0x80231EC8;

}  // namespace game::section16
