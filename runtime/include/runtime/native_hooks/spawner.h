#pragma once
// Native hooks of the world module's spawner and object creation (section 3), whose distances the draw distance widens.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_SPAWNER(X)                                                                  \
    X(velm_native_scale_draw_distance_packed, Multiplier, game_default::unscaled, "draw distance")    \
    X(velm_native_scale_cull_distance, CullLimit, game_default::unscaled_cull_limit, "draw distance") \
    X(velm_native_spawn_pass_begin, Notice, game_default::nothing, "draw distance")                   \
    /* v0 the creation's result. */                                                                   \
    X(velm_native_spawn_note_failure, Site, game_default::nothing, "draw distance")                   \
    /* s7 the entry's number plus one, s5 the address of its state byte. */                           \
    X(velm_native_spawn_pass_end, Site, game_default::nothing, "draw distance")                       \
    /* a0 parent, a1 child position; true skips the detach. */                                        \
    X(velm_native_detach_child_guard, Test, game_default::nothing, "enemy motion")

VELM_NATIVE_HOOKS_SPAWNER(VELM_DECLARE_NATIVE_HOOK)
