#pragma once
// The tile objects of each player's picture: the front tiles, which slide, fly the ninth tile out
// at the start and back in for the winner, and the reveal tiles, which take their place for the
// winner at the end.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION25_PUZZLE_TILES(F, ALIAS)   \
    /* a0 player, a1 record, for both. */       \
    F(velm_s25_update_tiles, 0x801C50C0, 0x3D0) \
    F(velm_s25_update_reveal_tiles, 0x801C575C, 0x140)

VELM_SECTION_FUNCTIONS(section25, VELM_SECTION25_PUZZLE_TILES)

namespace game::section25::site {

// The front tiles' stores the recorder follows between ticks: the rotations about x and y (angles),
// the position x, y and z.
inline constexpr std::uint32_t kTileStoreRotationX = 0x801C53BC;
inline constexpr std::uint32_t kTileStoreRotationY = 0x801C53C0;
inline constexpr std::uint32_t kTileStoreX = 0x801C53CC;
inline constexpr std::uint32_t kTileStoreY = 0x801C53E8;
inline constexpr std::uint32_t kTileStoreZ = 0x801C53F0;

}  // namespace game::section25::site
