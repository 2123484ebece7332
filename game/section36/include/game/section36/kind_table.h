#pragma once
// The enemy kinds whose routines section 36 holds (game/object_kinds.h): the main creature 435,
// which the spawner reaches through its descriptor's spawn word.

#include "game/object_kinds.h"
#include "game/section36/functions.h"

// kind, spawn routine, per-frame routine, contact routine
#define VELM_SECTION36_KIND_TABLE(X) \
    X(435, fn::velm_s36_spawn_creature, fn::velm_s36_remaining_8022243C, fn::velm_s36_remaining_8021F7CC)
