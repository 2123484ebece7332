#pragma once
// Native hooks of the player's projectiles (section 3).
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_PROJECTILES(X)                                                                          \
    X(velm_native_preview_end_projectile_scopes, Notice, game_default::nothing, "gameplay preview")               \
    /* a0 work block, f0 its vertical speed, f2 its gravity; the result is the new vertical speed. */             \
    X(velm_native_projectile_gravity, SiteValue, game_default::vertical_speed_less_gravity, "gameplay preview")   \
    /* a0 record, a1 work block of the homing shot. */                                                            \
    X(velm_native_homing_motion, Site, game_default::nothing, "gameplay preview")                                 \
    X(velm_native_homing_sample_field, SampleField, game_default::nothing, "gameplay preview")                    \
    X(velm_native_homing_target, RecordAnswer, game_default::nothing, "gameplay preview")                         \
    /* The homing shot's record. */                                                                               \
    X(velm_native_homing_publish, WithAddress, game_default::nothing, "gameplay preview")                         \
    X(velm_native_advance_short_angle, ShortAngle, game_default::nothing, "model animation")                      \
    X(velm_native_latched_angle, ModelAngle, game_default::nothing, "model animation")                            \
    X(velm_native_model_scalar_update, ModelScalarUpdate, game_default::scalar_plus_increment, "model animation") \
    X(velm_native_model_scalar_positive, ModelScalarTest, game_default::scalar_positive, "model animation")       \
    X(velm_native_model_scalar_preceding, ModelScalarUpdate, game_default::scalar_value, "model animation")       \
    X(velm_native_call_without_scope, CallFunction, game_default::call_directly, "gameplay preview")              \
    X(velm_native_reach_deferred, Query, game_default::nothing, "gameplay preview")                               \
    X(velm_native_in_native_flight_update, Query, game_default::nothing, "gameplay preview")                      \
    X(velm_native_reach_end_suppressed, Query, game_default::nothing, "gameplay preview")                         \
    X(velm_native_reach_value, ReachAtTime, game_default::nothing, "gameplay preview")                            \
    /* The reaching grab's work block. */                                                                         \
    X(velm_native_grab_register, WithAddress, game_default::nothing, "gameplay preview")                          \
    X(velm_native_grab_target_valid, AddressTest, game_default::nothing, "gameplay preview")

VELM_NATIVE_HOOKS_PROJECTILES(VELM_DECLARE_NATIVE_HOOK)

// The homing shot's name of the short-angle advance: its weave phase is that halfword angle.
inline constexpr auto& velm_native_model_phase = velm_native_advance_short_angle;

// The homing shot's hooks by the names of what they do: the target search run at the tick's end, and
// the commit of the shot's sample up to the slice's end.
inline HookSlot<native_hook::RecordAnswer>& velm_native_homing_target_search = velm_native_homing_target;
inline HookSlot<native_hook::WithAddress>& velm_native_homing_commit = velm_native_homing_publish;

// The reaching grab's (kind 105's) hooks by the names the preview gives them: the routine skipping
// its body inside a slice, the preview's pass leaving out its end test, the reach between the
// table's steps, and the caught object recorded and tested.
inline HookSlot<native_hook::Query>& velm_native_kind105_skip_body = velm_native_reach_deferred;
inline HookSlot<native_hook::Query>& velm_native_kind105_tick_pass = velm_native_reach_end_suppressed;
inline HookSlot<native_hook::ReachAtTime>& velm_native_kind105_reach = velm_native_reach_value;
inline HookSlot<native_hook::WithAddress>& velm_native_kind105_capture = velm_native_grab_register;
inline HookSlot<native_hook::AddressTest>& velm_native_kind105_capture_holds = velm_native_grab_target_valid;

// The name the world's object library gives the gravity step's hook: the same slot.
inline HookSlot<native_hook::SiteValue>& velm_native_gravity_slice = velm_native_projectile_gravity;
