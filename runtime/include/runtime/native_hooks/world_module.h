#pragma once
// Native hooks of the world module (section 3): its frame, stage set-up and room changes, the scenery, the HUD and the object update and draw.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

#include <cstdint>

namespace native_hook {
// The cartridge range of a script about to be loaded.
using RomRange = void(std::uint32_t start, std::uint32_t end);
}  // namespace native_hook

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_WORLD_MODULE(X)                                                                  \
    /* The call site's guest address; nonzero: the preview did the work after the site. */                 \
    X(velm_native_preview_hook, SiteAnswer, game_default::nothing, "gameplay preview")                     \
    /* 0 at the start of the world's main update, 1 at its end. */                                         \
    X(velm_native_cutscene_source_boundary, AtSite, game_default::nothing, "native cutscene")              \
    /* Lets the localized assets note which of their translated scripts the cutscene loads. */             \
    X(velm_native_cutscene_script_identify, RomRange, game_default::nothing, "localization")               \
    X(velm_native_scale_draw_distance, Multiplier, game_default::unscaled, "distance storage")             \
    X(velm_native_scale_draw_distance_squared, Multiplier, game_default::unscaled, "distance storage")     \
    X(velm_native_distance_has_room, Query, game_default::yes, "distance storage")                         \
    /* Before a stage's resources are released or replaced. */                                             \
    X(velm_native_resource_barrier, Site, game_default::nothing, "native session")                         \
    /* True: the native presentation stepped the screen wipe this frame. */                                \
    X(velm_native_screen_wipe_step, RdramTest, game_default::nothing, "native presentation")               \
    /* The HUD's charge gauge. a0 the bar's fill-rectangle word, whose right edge the hook may replace. */ \
    X(velm_native_hud_gauge_edge, Site, game_default::nothing, "native UI frame")                          \
    X(velm_native_preview_end_object_scopes, Notice, game_default::nothing, "gameplay preview")            \
    /* Reads the current object word. */                                                                   \
    X(velm_native_enemy_object_is_driven, RdramTest, game_default::nothing, "enemy motion")                \
    X(velm_native_enemy_rerun_orientation, RerunFunction, game_default::nothing, "enemy motion")

VELM_NATIVE_HOOKS_WORLD_MODULE(VELM_DECLARE_NATIVE_HOOK)

// The world module's own name for the gauge's hook.
inline constexpr auto& velm_native_charge_bar_hook = velm_native_hud_gauge_edge;
