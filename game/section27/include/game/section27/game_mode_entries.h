#pragma once
// The game modes this section starts (game/game_mode_entries.h): mode, entry.

#include "game/game_mode_entries.h"
#include "game/section27/scene.h"

#define VELM_SECTION27_GAME_MODE_ENTRIES(X) X(8, fn::velm_s27_entry)
