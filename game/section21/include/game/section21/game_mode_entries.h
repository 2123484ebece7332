#pragma once
// The game modes this section starts (game/game_mode_entries.h): mode, entry.

#include "game/game_mode_entries.h"
#include "game/section21/race_processes.h"

#define VELM_SECTION21_GAME_MODE_ENTRIES(X) X(2, fn::velm_s21_entry)
