#pragma once
// The cursor of each player, moved cell by cell by the stick; for computer players the routine
// first writes the stick bytes itself, where the kernel puts a human player's stick.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION25_PUZZLE_CURSOR(F, ALIAS) \
    /* a0 player, a1 record. */                \
    F(velm_s25_mini_801C59E8, 0x801C59E8, 0x4DC)

VELM_SECTION_FUNCTIONS(section25, VELM_SECTION25_PUZZLE_CURSOR)

namespace game::section25::site {

// The stores of the cursor object's position, which the recorder follows between ticks.
inline constexpr std::uint32_t kCursorStoreX = 0x801C5E78;
inline constexpr std::uint32_t kCursorStoreY = 0x801C5E94;

}  // namespace game::section25::site
