#pragma once
// The game modes this section starts (game/game_mode_entries.h): mode, entry.

#include "game/game_mode_entries.h"
#include "game/section25/race_lifecycle.h"

#define VELM_SECTION25_GAME_MODE_ENTRIES(X) X(6, fn::velm_s25_entry)
