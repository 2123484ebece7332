#pragma once
// Native hooks of the object library (section 3), which the stage overlays call, and the one-off effects' per-frame routines.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

namespace game_default {
// Outside a native evaluation an animation reaches a frame only when its time equals it.
inline bool exact_frame(std::uint8_t*, std::uint32_t, float time, float target, std::uint64_t) {
    return time == target;
}
// Outside the native cutscene equations an actor moves by its whole tick's speed.
inline float actor_speed(std::uint32_t, std::uint32_t, std::uint32_t, float speed, float) { return speed; }
inline bool animation_at_start(std::uint8_t*, std::uint32_t, float time, std::uint64_t) { return time <= 0.0f; }
}  // namespace game_default

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_OBJECT_LIBRARY(X)                                                                     \
    /* f0 the factor the site has just formed, which the hook may replace. */                                   \
    X(velm_native_enemy_record_velocity, AtSite, game_default::nothing, "enemy motion")                         \
    X(velm_native_enemy_latch_vertical_speed, ExitLatch, game_default::nothing, "enemy motion")                 \
    X(velm_native_enemy_latch_heading_turn, ExitLatch, game_default::nothing, "enemy motion")                   \
    /* f0 the value the store after the site writes, which the hook may replace. */                             \
    X(velm_native_enemy_equation_hook, AtSite, game_default::nothing, "enemy motion")                           \
    X(velm_native_in_cutscene_equations, Query, game_default::nothing, "native cutscene")                       \
    /* Alias: velm_native_cutscene_probe_speed, the probe's speed for the slice. */                             \
    X(velm_native_cutscene_recorded_value, RecordedValue, game_default::unchanged, "native cutscene")           \
    X(velm_native_cutscene_gravity_step, GravityStep, game_default::speed_less_gravity, "native cutscene")      \
    /* Alias: velm_native_cutscene_axis_displacement. */                                                        \
    X(velm_native_cutscene_actor_displacement, ActorDisplacement, game_default::actor_speed, "native cutscene") \
    /* The one-off effects' per-frame routines. */                                                              \
    X(velm_native_enemy_update_gate, EnemyEntry, game_default::nothing, "enemy motion")                         \
    X(velm_native_enemy_update, EnemyEntry, game_default::nothing, "enemy motion")                              \
    /* The reward containers' animation-frame test. */                                                          \
    X(velm_native_enemy_evaluation_active, Query, game_default::nothing, "enemy motion")                        \
    /* While the enemy layer re-runs a kind routine with the simulation scope suspended. */                     \
    /* also: velm_native_enemy_replay_active */                                                                 \
    X(velm_native_enemy_original_replay_active, Query, game_default::nothing, "enemy motion")                   \
    X(velm_native_enemy_animation_frame_reached, FrameReached, game_default::exact_frame, "enemy motion")       \
    X(velm_native_enemy_animation_at_start, AtStart, game_default::animation_at_start, "enemy motion")

VELM_NATIVE_HOOKS_OBJECT_LIBRARY(VELM_DECLARE_NATIVE_HOOK)
