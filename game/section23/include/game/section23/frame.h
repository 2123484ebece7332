#pragma once
// Game mode 4's frame: the entry that sets the mode up, the UPDATE process that runs the game
// logic once per game tick (three retraces), and the DRAW process with its pass over the targets.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_FRAME(F, ALIAS)           \
    F(velm_s23_draw_targets, 0x801C60B8, 0x134)  \
    F(velm_s23_draw, 0x801C764C, 0x1E0)          \
    F(velm_s23_mini_801C7CA4, 0x801C7CA4, 0x2A8) \
    F(velm_s23_entry, 0x801C80E4, 0x200)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_FRAME)
