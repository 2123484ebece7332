#pragma once
// The enemy and object kinds whose routines section 41 holds (game/object_kinds.h). Kind 276 has
// no spawn routine of its own: only the rolling shooter's volley creates it.

#include "game/object_kinds.h"
#include "game/section41/functions.h"

// kind, spawn routine, per-frame routine, contact routine; the shared and empty routines answer at
// the address of each kind's descriptor word.
#define VELM_SECTION41_KIND_TABLE(X)                                                                 \
    X(274, fn::velm_s41_kind274_spawn, fn::velm_s41_kind274_behaviour, 0x8022D768)                   \
    X(275, fn::velm_s41_kind275_spawn, fn::velm_s41_remaining_8022F314, 0x8022DF0C)                  \
    X(276, 0, fn::velm_s41_kind276_behaviour, 0x8022F3A8)                                            \
    X(370, fn::velm_s41_kind370_spawn, fn::velm_s41_kind370_behaviour, 0x8022FDD0)                   \
    X(371, fn::velm_s41_kind371_spawn, fn::velm_s41_kind371_behaviour, 0x80230080)                   \
    X(372, fn::velm_s41_kind372_spawn, fn::velm_s41_kind372_behaviour, fn::velm_s41_kind372_contact) \
    X(373, fn::velm_s41_kind373_spawn, fn::velm_s41_kind373_behaviour, 0x80230914)                   \
    X(511, fn::velm_s41_kind511_spawn, fn::velm_s41_kind511_behaviour, 0x8022F7E8)                   \
    X(538, 0x8022F998, fn::velm_s41_kind538_behaviour, 0x8022F9A0)                                   \
    X(539, fn::velm_s41_kind539_spawn, fn::velm_s41_kind539_behaviour, fn::velm_s41_kind539_contact) \
    X(580, fn::velm_s41_kind580_spawn, fn::velm_s41_kind580_behaviour, 0x80231084)                   \
    X(581, fn::velm_s41_kind581_spawn, fn::velm_s41_kind581_behaviour, 0x8023125C)
