#pragma once
// Native hooks of the main step and the frame build (section 0): the frame bank's display list, its lights and its task.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_FRAME_BUILD(X)                                                         \
    X(velm_native_fade_step_suppressed, Query, game_default::nothing, "native session")          \
    /* Moves the display-list write pointer from the bank's own area into its arena. */          \
    X(velm_native_distance_begin_display_list, Site, game_default::nothing, "distance storage")  \
    /* a2 work-area start, a3 its size; a3 := display-list start - a2. */                        \
    X(velm_native_distance_end_display_list, Site, game_default::nothing, "distance storage")    \
    /* a0 bank, a1 -(bank's own display-list offset); a1 := bank - display-list start. */        \
    X(velm_native_distance_display_list_offset, Site, game_default::nothing, "distance storage") \
    X(velm_native_distance_patch_display_list, Rdram, game_default::nothing, "distance storage") \
    X(velm_native_light_snapshot, WithAddress, game_default::nothing, "frame-bank registry")     \
    /* t0 bank. */                                                                               \
    X(velm_native_mark_bank_owned, Site, game_default::nothing, "frame-bank registry")           \
    /* t0 bank, v0 framebuffer. */                                                               \
    X(velm_native_record_gfx_task, Site, game_default::nothing, "native task dispatch")          \
    /* v0 the send's result. */                                                                  \
    X(velm_native_post_scheduler_wake, Site, game_default::nothing, "native task dispatch")

VELM_NATIVE_HOOKS_FRAME_BUILD(VELM_DECLARE_NATIVE_HOOK)
