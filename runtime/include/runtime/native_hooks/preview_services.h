#pragma once
// The native gameplay preview's calls into the native systems it drives from its own hooks: the
// input samples, whose controller 0 keeps the game's B button while the preview owns the pads.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_PREVIEW_SERVICES(X)                                                \
    /* At the player update's site, outside the preview's own pass: controller 0's B bit. */ \
    X(native_input_keep_game_b_button, Rdram, game_default::nothing, "native input samples")

VELM_NATIVE_HOOKS_PREVIEW_SERVICES(VELM_DECLARE_NATIVE_HOOK)

// The gameplay preview's name of the same slot.
inline constexpr auto& native_input_note_b_button = native_input_keep_game_b_button;
