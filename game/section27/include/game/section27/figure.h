#pragma once
// The players' figures: the walk-in, the heading toward the cursor, the throw pose, the turn
// about after the play, and the results poses.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION27_FIGURE(F, ALIAS)                         \
    /* a0 player p -> f0 heading toward its cursor. */          \
    F(velm_s27_figure_face_cursor, 0x801C3BB4, 0x6C)            \
    /* a0 figure, a1 player record: the results pose. */        \
    F(velm_s27_mini_801C4510, 0x801C4510, 0xD4)                 \
    /* a0 figure, a1 player record: the pose held or looped. */ \
    F(velm_s27_figure_pose_loop, 0x801C45E4, 0x9C)              \
    /* a0 player p. */                                          \
    F(velm_s27_figure_update, 0x801C499C, 0x314)

VELM_SECTION_FUNCTIONS(section27, VELM_SECTION27_FIGURE)
