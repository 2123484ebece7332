#pragma once
// Section 46's falling pieces, kind 556, which only description lists make: each drifts sideways at
// a random speed, falls, sways and is removed at its first touch of anything; and the creation
// entry that makes the pieces of list 0x8023E850 at a point with a scale and removes them at once
// when they start inside collision.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION46_FALLING_PIECES(F, ALIAS)      \
    /* f12 x, f14 y, a2 z, a3 scale (float bits). */ \
    F(velm_s46_8023DF64, 0x8023DF64, 0x90)           \
    F(velm_s46_8023DFF4, 0x8023DFF4, 0x214)          \
    /* f12 x, f14 y, a2 z, a3 scale (float bits). */ \
    F(velm_s46_8023E208, 0x8023E208, 0x60)

VELM_SECTION_FUNCTIONS(section46, VELM_SECTION46_FALLING_PIECES)

namespace game::section46 {

// Overlay data: the list the creation entry makes; the piece's unit of speed and sway and its
// phase's factor to radians.
constexpr std::uint32_t kPieceList = 0x8023E850;
constexpr std::uint32_t kPieceUnit = 0x8023E890;
constexpr std::uint32_t kPieceSwayFactor = 0x8023E898;

}  // namespace game::section46
