#pragma once
// The game modes this section starts (game/game_mode_entries.h): mode, entry.

#include "game/game_mode_entries.h"
#include "game/section49/debug_menu.h"
#include "game/section49/quad_viewer.h"
#include "game/section49/resource_viewer.h"

#define VELM_SECTION49_GAME_MODE_ENTRIES(X) \
    X(80, fn::velm_resource_viewer_entry)   \
    X(90, fn::velm_debug_menu_entry)        \
    X(91, fn::velm_quad_viewer_entry)
