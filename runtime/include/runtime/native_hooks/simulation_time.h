#pragma once
// Native hooks of the simulation slices (sections 0 and 3): where a slice stands in its source tick, and per-tick amounts for the slice.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_SIMULATION_TIME(X)                                                          \
    /* False inside a simulation slice that does not end its source tick. */                          \
    X(velm_native_slice_ends_source_tick, Query, game_default::yes, "simulation time")                \
    X(velm_native_in_continuous_slice, Query, game_default::nothing, "simulation time")               \
    X(velm_native_slice_scale_float, SliceScale, game_default::unchanged, "simulation time")          \
    X(velm_native_slice_scale_double, SliceScaleDouble, game_default::unchanged, "simulation time")   \
    /* The slice's displacement of a speed that changes by an acceleration each tick. */              \
    X(velm_native_slice_displacement, SliceMotion, game_default::unchanged, "simulation time")        \
    /* The slice's share of an angle that changes by an increment each tick. */                       \
    X(velm_native_slice_angle_advance, SliceMotion, game_default::unchanged, "simulation time")       \
    X(velm_native_slice_increment, SliceIncrement, game_default::unchanged, "simulation time")        \
    /* A per-tick approach coefficient and the one for the slice. */                                  \
    X(velm_native_approach_coefficient, SliceScaleDouble, game_default::unchanged, "simulation time") \
    X(velm_native_slice_starts_source_tick, Query, game_default::yes, "simulation time")              \
    X(velm_native_source_tick_approach, TickApproach, game_default::unchanged, "simulation time")     \
    /* A per-tick retention factor and the one for the slice. */                                      \
    X(velm_native_slice_retention, SliceScaleDouble, game_default::unchanged, "simulation time")      \
    /* A value times a per-tick rate, its step for the slice with the per-tick cap. */                \
    X(velm_native_capped_approach, CappedApproach, game_default::value_times_rate, "simulation time")

VELM_NATIVE_HOOKS_SIMULATION_TIME(VELM_DECLARE_NATIVE_HOOK)
