#pragma once
// Native hooks of the object parts and sprite animations (section 0), and the textures they bind.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_OBJECT_PARTS(X)                                                           \
    /* a0 object, a1 slot, a2 opacity (float bits). The minigame recorder's scale sample, also */   \
    /* named velm_native_minigame_sample_scale: the part's scale setter is this function. */        \
    X(velm_native_model_opacity_recorded, Site, game_default::nothing, "native minigame")           \
    /* Kind 2 start, 0 before a step, 1 after it; a0 object, a1 slot (kinds 0 and 2). */            \
    X(velm_native_sprite_anim_source_boundary, AtSite, game_default::nothing, "localized textures") \
    /* The caller (0 the part API); a0 object, a1 slot. */                                          \
    X(velm_native_bind_sprite_frame_texture, AtSite, game_default::nothing, "localized textures")   \
    /* s0 the physical pixel address about to be stored, which the hook may replace. */             \
    X(velm_native_localized_texture_address, Site, game_default::nothing, "localized textures")

VELM_NATIVE_HOOKS_OBJECT_PARTS(VELM_DECLARE_NATIVE_HOOK)
