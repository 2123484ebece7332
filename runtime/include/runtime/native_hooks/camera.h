#pragma once
// Native hooks of the world camera (section 3): the dispatch of the mode routine, the port's own
// camera control and the native distance approach.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_CAMERA(X)                                                                   \
    /* Runs the mode routine once per tick, or per slice from the tick's starting state. */           \
    X(velm_native_camera_dispatch, CameraDispatch, game_default::run_camera_routine, "native camera") \
    /* True while the port's own camera control owns the camera buttons. */                           \
    X(velm_native_modern_camera_active, RdramTest, game_default::nothing, "native camera")            \
    /* a0 the camera record; true when the hook ran the approach in a slice. */                       \
    X(velm_native_camera_distance_approach, Test, game_default::nothing, "draw distance")

VELM_NATIVE_HOOKS_CAMERA(VELM_DECLARE_NATIVE_HOOK)
