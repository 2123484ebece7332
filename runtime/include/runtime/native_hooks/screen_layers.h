#pragma once
// Native hooks of the 2D layers of the screen (sections 0 and 3): the widescreen layers, the screen fade and the 2D image draw.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_SCREEN_LAYERS(X)                                                  \
    /* Widescreen layers: projection load 10, 2D image 1, fade 4, its rectangle 11. */      \
    X(velm_native_widescreen_layer_begin, AtSite, game_default::nothing, "widescreen")      \
    X(velm_native_widescreen_layer_end, AtSite, game_default::nothing, "widescreen")        \
    /* The screen fade: the native fade clock advances it while the native session runs. */ \
    X(velm_native_fade_update, Rdram, game_default::nothing, "native session")              \
    /* The 2D image draw, its arguments as received; true: a translation was drawn. */      \
    X(velm_native_localized_image_hook, Test, game_default::nothing, "localized assets")

VELM_NATIVE_HOOKS_SCREEN_LAYERS(VELM_DECLARE_NATIVE_HOOK)
