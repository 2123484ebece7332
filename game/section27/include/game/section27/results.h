#pragma once
// The end of the play: the result ranking at the end of the finish phase, and the two tests the
// update asks during the play whether it can end before its time runs out.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION27_RESULTS(F, ALIAS)                                                   \
    /* Ranks 0 for the players who turned all nine panels in the fewest frames, else 1. */ \
    F(velm_s27_mini_801C4070, 0x801C4070, 0x204)                                           \
    /* v0 1 when the time is up or some player turned all nine panels. */                  \
    F(velm_s27_game_over, 0x801C4274, 0xC4)                                                \
    /* v0 1 when the game is over and no throw or panel is still moving. */                \
    F(velm_s27_play_finished, 0x801C4338, 0xF8)

VELM_SECTION_FUNCTIONS(section27, VELM_SECTION27_RESULTS)
