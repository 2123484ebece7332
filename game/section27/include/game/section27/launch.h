#pragma once
// The throw launch: the thrown object made live at the throw origin of the player's lane and
// character, aimed at the cursor by a yaw and a pitch.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION27_LAUNCH(F, ALIAS)       \
    /* a0 player p -> f0 yaw in degrees. */   \
    F(velm_s27_aim_yaw, 0x801C3C20, 0xB8)     \
    /* a0 player p -> f0 pitch in degrees. */ \
    F(velm_s27_aim_pitch, 0x801C3CD8, 0x134)  \
    /* a0 player p. */                        \
    F(velm_s27_throw_launch, 0x801C5674, 0x1A4)

VELM_SECTION_FUNCTIONS(section27, VELM_SECTION27_LAUNCH)
