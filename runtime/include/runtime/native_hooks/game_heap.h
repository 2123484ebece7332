#pragma once
// Native hooks of the game heap (section 0), which the draw distance's storage widens.
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_GAME_HEAP(X)                                                                 \
    /* a0 size. */                                                                                     \
    X(velm_native_distance_allocator_begin, Site, game_default::nothing, "distance storage")           \
    /* v0 the heap's result, which the hook may replace. */                                            \
    X(velm_native_distance_allocator_end, Site, game_default::nothing, "distance storage")             \
    /* a0 address; on true the spill storage freed it. */                                              \
    X(velm_native_distance_spill_free, Test, game_default::nothing, "distance storage")                \
    X(velm_native_distance_spill_free_address, AddressTest, game_default::nothing, "distance storage") \
    /* a1 region size. */                                                                              \
    X(velm_native_distance_spill_reset, Site, game_default::nothing, "distance storage")

VELM_NATIVE_HOOKS_GAME_HEAP(VELM_DECLARE_NATIVE_HOOK)
