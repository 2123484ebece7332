#pragma once
// The game modes this section starts (game/game_mode_entries.h): mode, entry.

#include "game/game_mode_entries.h"
#include "game/section24/entry.h"

#define VELM_SECTION24_GAME_MODE_ENTRIES(X) X(5, fn::velm_s24_entry)
