#pragma once
// The game modes this section starts (game/game_mode_entries.h): mode, entry.

#include "game/game_mode_entries.h"
#include "game/section20/character_screen.h"
#include "game/section20/player_count_screen.h"
#include "game/section20/selection_screen.h"

#define VELM_SECTION20_GAME_MODE_ENTRIES(X) \
    X(35, fn::velm_mode35_entry)            \
    X(36, fn::velm_mode36_entry)            \
    X(37, fn::velm_mode37_entry)
