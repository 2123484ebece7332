#pragma once
// Native hooks of the models (section 0): their animation, morphs, materials and draw, and the matrices of the frame bank.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_MODELS(X)                                                                              \
    X(velm_native_model_animation_hook, AtSite, game_default::nothing, "model animation")                        \
    X(velm_native_distance_matrix_address, SlotAddress, game_default::slot_in_bank, "distance storage")          \
    X(velm_native_distance_physical_address, CommandAddress, game_default::physical_address, "distance storage") \
    /* Heap models. v0 the instance's flag byte; the hook may replace its bit 0x02. */                           \
    X(velm_native_model_ended_state, Site, game_default::nothing, "enemy motion")                                \
    /* a0 instance, a1 step; on true the native model simulation advanced it. */                                 \
    X(velm_native_model_advance_takeover, Test, game_default::nothing, "model animation")                        \
    X(velm_native_model_pose_observed, Rdram, game_default::nothing, "model animation")                          \
    /* False skips a morph whose bank is not the native frame's. */                                              \
    X(velm_native_morph_bank_check, RdramTest, game_default::yes, "model animation")                             \
    X(velm_native_distance_no_room, RdramTest, game_default::nothing, "distance storage")                        \
    /* a0 the builder's display-list pointer word; the flag: 0 entry, 1 exit. */                                 \
    X(velm_native_material_builder_boundary, AtSite, game_default::nothing, "native texture frames")

VELM_NATIVE_HOOKS_MODELS(VELM_DECLARE_NATIVE_HOOK)

// The model simulation's names of two of these slots: the in-slice step and the pose build's
// rotation-key correction.
inline constexpr auto& velm_native_model_step_hook = velm_native_model_advance_takeover;
inline constexpr auto& velm_native_fix_rotation_keys = velm_native_model_pose_observed;
