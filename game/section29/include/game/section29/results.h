#pragma once
// The end of the play: the result ranking at the end of the finish phase, and the tests the
// update asks during the play whether it can end before its time runs out.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION29_RESULTS(F, ALIAS)                                    \
    /* v0 1 when every panel is turned or carries a penalty. */             \
    F(velm_s29_panels_all_done, 0x801C3C48, 0x78)                           \
    /* Ranks each player by the number of players with a higher score. */   \
    F(velm_s29_mini_801C47A8, 0x801C47A8, 0x208)                            \
    /* v0 1 when the time is up or the board is done. */                    \
    F(velm_s29_game_over, 0x801C49B0, 0xA0)                                 \
    /* v0 1 when the game is over and no throw or panel is still moving. */ \
    F(velm_s29_play_finished, 0x801C4A50, 0xB4)

VELM_SECTION_FUNCTIONS(section29, VELM_SECTION29_RESULTS)
