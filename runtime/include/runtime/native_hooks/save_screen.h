#pragma once
// Native hooks of the menu module's save screen: its entry ends, its update finds the countdown at zero.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_SAVE_SCREEN(X)                       \
    /* Alias: native_autosave_arm. */                          \
    X(autosave_latch, Site, game_default::nothing, "autosave") \
    /* Alias: native_autosave_step. */                         \
    X(autosave_run, Site, game_default::nothing, "autosave")

VELM_NATIVE_HOOKS_SAVE_SCREEN(VELM_DECLARE_NATIVE_HOOK)
