#pragma once
// Native hooks of the cheats' sites in the game state (section 1) and the player (section 3).
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_CHEATS(X)                                                                 \
    /* a0 item; may store 99 into the item's count. */                                              \
    X(velm_native_cheat_item_count_store, Site, game_default::nothing, "cheats and reset request")  \
    /* a0 item, v0 the new count, which the hook may replace. */                                    \
    X(velm_native_cheat_item_count_result, Site, game_default::nothing, "cheats and reset request") \
    /* The player's health. v0 the new health, which the hook may replace; v1 the party pair. */    \
    X(velm_native_cheat_health_result, Site, game_default::nothing, "cheats and reset request")

VELM_NATIVE_HOOKS_CHEATS(VELM_DECLARE_NATIVE_HOOK)
