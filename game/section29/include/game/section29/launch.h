#pragma once
// The throw launch: the thrown object made live at the throw origin of the player's lane and
// character, aimed at the cursor by a yaw and a pitch.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION29_LAUNCH(F, ALIAS)       \
    /* a0 player p -> f0 yaw in degrees. */   \
    F(velm_s29_aim_yaw, 0x801C4268, 0xC0)     \
    /* a0 player p -> f0 pitch in degrees. */ \
    F(velm_s29_aim_pitch, 0x801C4328, 0x13C)  \
    /* a0 player p. */                        \
    F(velm_s29_throw_launch, 0x801C5BD8, 0x1AC)

VELM_SECTION_FUNCTIONS(section29, VELM_SECTION29_LAUNCH)
