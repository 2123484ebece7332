#pragma once
// The game modes this section starts (game/game_mode_entries.h): mode, entry.

#include "game/game_mode_entries.h"
#include "game/section03/spawn_editor_mode.h"
#include "game/section03/world_module.h"

#define VELM_SECTION03_GAME_MODE_ENTRIES(X) \
    X(1, fn::velm_world_init)               \
    X(20, fn::velm_spawn_editor_entry)
