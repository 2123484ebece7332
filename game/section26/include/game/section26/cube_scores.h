#pragma once
// Finish, score and ranking: a player is finished once all columns are stopped and every cube is
// at rest, and then scores the cubes that show the target face; play ends with all four finished,
// and after the count-up the players are ranked by score.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION26_CUBE_SCORES(F, ALIAS)                      \
    /* v0 1 when all four are finished. */                        \
    F(velm_s26_all_players_finished, 0x801C378C, 0x5C)            \
    F(velm_s26_rank_players, 0x801C37E8, 0x158)                   \
    /* a0 player; v0 1 while a cube turns, else 0 once scored. */ \
    F(velm_s26_player_count_score, 0x801C647C, 0xFC)              \
    /* a0 player (not used: all four are checked). */             \
    F(velm_s26_players_finish_check, 0x801C6578, 0xC4)

VELM_SECTION_FUNCTIONS(section26, VELM_SECTION26_CUBE_SCORES)
