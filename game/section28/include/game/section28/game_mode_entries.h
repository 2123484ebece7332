#pragma once
// The game modes this section starts (game/game_mode_entries.h): mode, entry.

#include "game/game_mode_entries.h"
#include "game/section28/frame.h"

#define VELM_SECTION28_GAME_MODE_ENTRIES(X) X(10, fn::velm_s28_entry)
