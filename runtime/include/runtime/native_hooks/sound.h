#pragma once
// Native hooks of the game's sound interface (section 0).
// One group of the registry (runtime/native_hooks.h); a caller includes the groups it calls.

#include "runtime/native_hooks/common.h"

// name, signature, game default, the subsystem that fills the slot
#define VELM_NATIVE_HOOKS_SOUND(X)                                                       \
    /* a0 music id, v0 the music slot's handle: remembered while nonzero. */             \
    X(velm_native_remember_music_request, Site, game_default::nothing, "music requests") \
    X(velm_native_clear_music_request, Site, game_default::nothing, "music requests")    \
    X(velm_native_replay_music_request, Site, game_default::nothing, "music requests")

VELM_NATIVE_HOOKS_SOUND(VELM_DECLARE_NATIVE_HOOK)
