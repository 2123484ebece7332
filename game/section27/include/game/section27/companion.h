#pragma once
// The companions and the lane objects: a companion walks in with its figure and a loser's is
// stretched at the results; a lane object stays on its player's lane.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION27_COMPANION(F, ALIAS)          \
    /* a0 player p. */                              \
    F(velm_s27_companion_update, 0x801C4E58, 0x11C) \
    /* a0 player p. */                              \
    F(velm_s27_lane_object_place, 0x801C5050, 0x5C)

VELM_SECTION_FUNCTIONS(section27, VELM_SECTION27_COMPANION)
