#pragma once
// The game modes this section starts (game/game_mode_entries.h): mode, entry.

#include "game/game_mode_entries.h"
#include "game/section26/cube_race_lifecycle.h"

#define VELM_SECTION26_GAME_MODE_ENTRIES(X) X(7, fn::velm_s26_entry)
