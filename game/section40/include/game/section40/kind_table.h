#pragma once
// The enemy and object kinds whose routines section 40 holds (game/object_kinds.h). Kind 292 has
// no spawn routine of its own: only kind 291 creates it, as its child 0.

#include "game/object_kinds.h"
#include "game/section40/functions.h"

// kind, spawn routine, per-frame routine, contact routine; the shared and empty routines answer at
// the address of each kind's descriptor word.
#define VELM_SECTION40_KIND_TABLE(X)                                                                 \
    X(290, fn::velm_s40_kind290_spawn, fn::velm_s40_kind290_behaviour, fn::velm_s40_kind290_contact) \
    X(291, fn::velm_s40_kind291_spawn, fn::velm_s40_kind291_behaviour, 0x8022DC54)                   \
    X(292, 0, fn::velm_s40_kind292_behaviour, 0x8022E9EC)                                            \
    X(321, fn::velm_s40_kind321_spawn, fn::velm_s40_kind321_behaviour, 0x8022EF54)                   \
    X(579, fn::velm_s40_kind579_spawn, fn::velm_s40_kind579_behaviour, 0x8022F4D8)
