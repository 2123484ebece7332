#pragma once
// The scramble of the opening phase, which records every move on the player's move stack, and
// the computer players' aim: the tile they steer their cursor to next.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION25_PUZZLE_SCRAMBLE(F, ALIAS)                              \
    /* a0 record; v0 a tile beside the hole other than the last moved one. */ \
    F(velm_s25_random_move_tile, 0x801C3C30, 0x130)                           \
    /* a0 record. */                                                          \
    F(velm_s25_scramble_one, 0x801C41C0, 0xBC)                                \
    /* a0 player; only player 0's call moves, on all four grids. */           \
    F(velm_s25_scramble_all, 0x801C427C, 0x144)                               \
    /* a0 record; v0 0 up, 1 down, 2 left, 3 right, 4 on the target. */       \
    F(velm_s25_computer_direction, 0x801C43C0, 0x124)

VELM_SECTION_FUNCTIONS(section25, VELM_SECTION25_PUZZLE_SCRAMBLE)

namespace game::section25 {

// The direction codes of the computer players' cursor steps.
constexpr std::int32_t kOnTarget = 4;

}  // namespace game::section25
