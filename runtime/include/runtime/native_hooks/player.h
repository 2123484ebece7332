#pragma once
// Native hooks of the player (section 3): its motion and its action states.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_PLAYER(X)                                                                      \
    X(velm_native_drive_step, DriveStep, game_default::unchanged, "simulation time")                     \
    X(velm_native_publish_drive, DrivePublication, game_default::nothing, "simulation time")             \
    X(velm_native_slice_gravity, SliceGravity, game_default::unchanged, "simulation time")               \
    /* The call site's guest address; nonzero: the preview projected the flight motion for the slice. */ \
    X(velm_native_flight_projection, SiteAnswer, game_default::nothing, "gameplay preview")              \
    /* a0 the model whose ended flag was just read; v0 that flag, left as it is. */                      \
    X(velm_native_sample_model_animation, Site, game_default::nothing, "model animation")                \
    X(velm_native_model_has_native_frame, AddressTest, game_default::nothing, "model animation")         \
    X(velm_native_animation_frame_reached, FrameReached, game_default::nothing, "model animation")       \
    X(velm_native_animation_frame_reached_alt, FrameReached, game_default::nothing, "model animation")   \
    X(velm_native_preview_in_player_update, Query, game_default::nothing, "gameplay preview")            \
    X(velm_native_in_preview_action_replay, Query, game_default::nothing, "gameplay preview")

VELM_NATIVE_HOOKS_PLAYER(VELM_DECLARE_NATIVE_HOOK)
