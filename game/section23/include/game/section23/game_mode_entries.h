#pragma once
// The game modes this section starts (game/game_mode_entries.h): mode, entry.

#include "game/game_mode_entries.h"
#include "game/section23/frame.h"

#define VELM_SECTION23_GAME_MODE_ENTRIES(X) X(4, fn::velm_s23_entry)
