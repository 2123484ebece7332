#pragma once
// A player's sliding puzzle: the cell that holds a value, the four values around it, whether a
// tile has the hole beside it, and the slide of a tile into the hole.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION25_PUZZLE_GRID(F, ALIAS)                                         \
    /* a0 record, a1 s16* column, a2 s16* row, a3 value; 5, 5 when it is nowhere. */ \
    F(velm_s25_find_cell, 0x801C3A90, 0x94)                                          \
    /* a0 record, a1 s16[4] above, below, left, right, a2 value. */                  \
    F(velm_s25_cell_neighbours, 0x801C3B24, 0x10C)                                   \
    /* a0 record, a1 tile; v0 1 when the hole is beside it. */                       \
    F(velm_s25_tile_can_slide, 0x801C3D60, 0x98)                                     \
    /* a0 record, a1 tile, a2 step per tick. */                                      \
    F(velm_s25_slide_tile, 0x801C3DF8, 0x298)

VELM_SECTION_FUNCTIONS(section25, VELM_SECTION25_PUZZLE_GRID)
