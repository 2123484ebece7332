#pragma once
// Native hooks run at the first step of every function the overlay tracking hooks: its frame-bank
// registry, and what the game's own steps there call (game/section00/overlay_steps.h).
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_OVERLAY_TRACKING(X)                                                \
    X(native_time_current_slice, Pointer, game_default::nothing, "simulation time")          \
    X(native_current_unpublished_frame, Pointer, game_default::nothing, "native scheduler")  \
    X(native_early_start_latch, Rdram, game_default::nothing, "cheats and reset request")    \
    X(native_frame_bank_registry_hook, AtSite, game_default::nothing, "frame-bank registry") \
    X(native_distance_storage_init, Rdram, game_default::nothing, "distance storage")        \
    /* The model address (a0 of the hooked function). */                                     \
    X(velm_native_enemy_latch_model, WithAddress, game_default::nothing, "enemy motion")     \
    /* Bit i for each connected player i, which the entry hook compares with the game's. */  \
    X(input_connected_mask, Mask, game_default::nothing, "input devices")

VELM_NATIVE_HOOKS_OVERLAY_TRACKING(VELM_DECLARE_NATIVE_HOOK)
