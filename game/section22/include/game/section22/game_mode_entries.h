#pragma once
// The game modes this section starts (game/game_mode_entries.h): mode, entry.

#include "game/game_mode_entries.h"
#include "game/section22/race_processes.h"

#define VELM_SECTION22_GAME_MODE_ENTRIES(X) X(3, fn::velm_s22_minigame_entry)
