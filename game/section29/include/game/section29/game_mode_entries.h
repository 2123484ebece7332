#pragma once
// The game modes this section starts (game/game_mode_entries.h): mode, entry.

#include "game/game_mode_entries.h"
#include "game/section29/scene.h"

#define VELM_SECTION29_GAME_MODE_ENTRIES(X) X(11, fn::velm_s29_entry)
