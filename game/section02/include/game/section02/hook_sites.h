#pragma once
// Section 2's native hook sites that hand the hook a site key: the guest address by which the
// hook tells its sites apart. One line per site: the key's name, the key, the hook, and the routine
// the site lies in. A site key is unique for its hook and lies inside its routine's MIPS code
// (tests/section02); where the game has an order of sites, the list keeps it.

#include "game/section02/functions.h"

#include <cstdint>

// name, site key, hook, routine
#define VELM_SECTION02_HOOK_SITES(X)                                                                           \
    X(kFileScreenDrawBoundary, fn::velm_file_screen_draw, velm_native_ui_draw_boundary, velm_file_screen_draw) \
    X(kFileCardDrawBoundary, fn::velm_s2_menu_801BDEFC, velm_native_ui_draw_boundary, velm_s2_menu_801BDEFC)   \
    X(kStageMapCursorBoundary, fn::velm_stage_map_draw_cursor, velm_native_ui_draw_boundary,                   \
      velm_stage_map_draw_cursor)                                                                              \
    X(kStageMapBitmapBoundary, fn::velm_stage_map_draw_bitmap, velm_native_ui_draw_boundary,                   \
      velm_stage_map_draw_bitmap)                                                                              \
    X(kStageMapWalkerBoundary, fn::velm_stage_map_draw_walker, velm_native_ui_draw_boundary, velm_stage_map_draw_walker)

namespace game::section02::site {
#define VELM_NAME_HOOK_SITE(name, key, hook, routine) inline constexpr std::uint32_t name = key;
VELM_SECTION02_HOOK_SITES(VELM_NAME_HOOK_SITE)
#undef VELM_NAME_HOOK_SITE
}  // namespace game::section02::site
