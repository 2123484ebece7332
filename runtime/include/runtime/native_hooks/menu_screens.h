#pragma once
// Native hooks of the menu overlay's screens (section 2): the boot screen's arming of the frame gate
// under which the native road may present it between ticks, and the stage map's image draws that
// the native UI scene moves with the view and the walker between ticks.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

namespace native_hook {
// Before a stage-map image draw whose position f12 and f14 hold: the adjust flag (1: the image
// follows the view); nonzero when the hook took the draw into its bracket, with the position it
// may have replaced in f12 and f14.
using StageMapBitmapBegin = std::int32_t(std::uint8_t* rdram, guest_context* ctx, std::uint32_t adjust);
// Nonzero when the hook supplies the walker's position, in f0 and f2.
using StageMapMarkerOffset = std::int32_t(std::uint8_t* rdram, guest_context* ctx);
}  // namespace native_hook

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_MENU_SCREENS(X)                                                                \
    X(velm_native_mark_scene_image, Rdram, game_default::nothing, "native session")                      \
    X(velm_native_stage_map_bitmap_begin, StageMapBitmapBegin, game_default::nothing, "native UI scene") \
    X(velm_native_stage_map_bitmap_end, Site, game_default::nothing, "native UI scene")                  \
    X(velm_native_stage_map_marker_offset, StageMapMarkerOffset, game_default::nothing, "native UI scene")

VELM_NATIVE_HOOKS_MENU_SCREENS(VELM_DECLARE_NATIVE_HOOK)
