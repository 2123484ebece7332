#pragma once
// Native hooks of the process slots (section 0): the passes over the update and draw groups.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_PROCESS_SLOTS(X)                                                \
    X(velm_native_process_install_barrier, Site, game_default::nothing, "native session") \
    /* s1 slot address, s2 slot index, s5 group; true runs the slot in this pass. */      \
    X(velm_native_slot_gate, Test, game_default::yes, "native frame gates")               \
    /* a0 group. */                                                                       \
    X(velm_native_pass_begin, Site, game_default::nothing, "source updates")              \
    /* s5 group. */                                                                       \
    X(velm_native_pass_end, Site, game_default::nothing, "source updates")

VELM_NATIVE_HOOKS_PROCESS_SLOTS(VELM_DECLARE_NATIVE_HOOK)

// The Source update's names of the update group's pass.
inline constexpr auto& velm_native_source_update_begin = velm_native_pass_begin;
inline constexpr auto& velm_native_source_update_complete = velm_native_pass_end;
