#pragma once
// Every job table of section 1, the common overlay (game/function_table.h). A new job joins the
// section by one line here; its functions then have their declarations, their names in
// game::section01::fn and their entries in the section's function list.

#include "game/function_table.h"
#include "game/section01/game_state.h"

#define VELM_SECTION01_JOBS(F, ALIAS) VELM_SECTION01_GAME_STATE(F, ALIAS)
