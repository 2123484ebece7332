#pragma once
// The enemy kinds whose routines section 11 holds (game/object_kinds.h).

#include "game/object_kinds.h"
#include "game/section11/functions.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routine answers at
// the address of each kind's descriptor word.
#define VELM_SECTION11_KIND_TABLE(X)                                                                 \
    X(318, fn::velm_s11_kind318_spawn, fn::velm_s11_kind318_behaviour, 0x8022D768)                   \
    X(319, fn::velm_s11_kind319_spawn, fn::velm_s11_kind319_behaviour, 0x8022DF88)                   \
    X(308, fn::velm_s11_kind308_spawn, fn::velm_s11_kind308_behaviour, fn::velm_s11_kind308_contact) \
    X(309, fn::velm_s11_kind309_spawn, fn::velm_s11_kind309_behaviour, fn::velm_s11_kind309_contact) \
    X(310, fn::velm_s11_kind310_spawn, fn::velm_s11_kind310_behaviour, 0x8022FE08)
