#pragma once
// Native hooks of the scheduler (section 0): its wake messages, the retrace and the tasks it starts.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_SCHEDULER(X)                                                      \
    /* The received word is at sp+16. */                                                    \
    X(velm_native_handle_wake_message, Test, game_default::nothing, "native task dispatch") \
    X(velm_native_in_native_retrace, Query, game_default::nothing, "native task dispatch")  \
    X(velm_native_task_is_native, TaskQuery, game_default::nothing, "native task dispatch") \
    /* s0 task. */                                                                          \
    X(velm_native_release_frame_bank, Site, game_default::nothing, "native session")        \
    X(velm_native_present_framebuffer, Site, game_default::nothing, "native task dispatch")

VELM_NATIVE_HOOKS_SCHEDULER(VELM_DECLARE_NATIVE_HOOK)
