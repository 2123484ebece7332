#pragma once
// The players' figures: the walk-in, the heading toward the cursor, the throw pose, the turn
// about after the play, and the results poses.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION29_FIGURE(F, ALIAS)                         \
    /* a0 player p -> f0 heading toward its cursor. */          \
    F(velm_s29_figure_face_cursor, 0x801C41FC, 0x6C)            \
    /* a0 figure, a1 player record: the results pose. */        \
    F(velm_s29_mini_801C4BA0, 0x801C4BA0, 0xD4)                 \
    /* a0 figure, a1 player record: the pose held or looped. */ \
    F(velm_s29_figure_pose_loop, 0x801C4C74, 0x9C)              \
    /* a0 player p. */                                          \
    F(velm_s29_figure_update, 0x801C5068, 0x2FC)

VELM_SECTION_FUNCTIONS(section29, VELM_SECTION29_FIGURE)
