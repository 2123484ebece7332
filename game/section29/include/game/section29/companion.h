#pragma once
// The companions and the gain display's countdown: a companion walks in with its figure and a
// loser's is stretched at the results; the frames of a player's last gain count down in play.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION29_COMPANION(F, ALIAS)          \
    /* a0 player p. */                              \
    F(velm_s29_companion_update, 0x801C5514, 0x108) \
    /* a0 player p. */                              \
    F(velm_s29_gain_countdown, 0x801C68C8, 0x50)

VELM_SECTION_FUNCTIONS(section29, VELM_SECTION29_COMPANION)
