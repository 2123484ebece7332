#pragma once
// The enemy and object kinds whose routines section 42 holds (game/object_kinds.h). Kinds 380 and
// 381 have no spawn routine of their own: only the timer and the released groups make them;
// objects 527 and 528 only the turntable's spawn.

#include "game/object_kinds.h"
#include "game/section42/functions.h"

// kind, spawn routine, per-frame routine, contact routine; the shared and empty routines answer at
// the address of each kind's descriptor word.
#define VELM_SECTION42_KIND_TABLE(X)                                                                 \
    X(364, fn::velm_s42_kind364_spawn, fn::velm_s42_kind364_behaviour, 0x8022D77C)                   \
    X(365, fn::velm_s42_kind365_spawn, fn::velm_s42_kind365_behaviour, 0x8022DFD0)                   \
    X(379, fn::velm_s42_kind379_spawn, fn::velm_s42_kind379_behaviour, 0x8022FDD8)                   \
    X(380, 0, fn::velm_s42_kind380_behaviour, 0x8022FAB0)                                            \
    X(381, 0, fn::velm_s42_kind381_behaviour, 0x8022FBE8)                                            \
    X(525, fn::velm_s42_kind525_spawn, fn::velm_s42_kind525_behaviour, fn::velm_s42_kind525_contact) \
    X(526, fn::velm_s42_kind526_spawn, fn::velm_s42_kind526_behaviour, 0x8022EBF8)                   \
    X(527, 0x8022EC08, fn::velm_s42_kind527_behaviour, 0x8022EC10)                                   \
    X(528, 0x8022ED8C, fn::velm_s42_kind528_behaviour, 0x8022ED94)                                   \
    X(529, fn::velm_s42_kind529_spawn, fn::velm_s42_remaining_8022F15C, 0x8022EE64)                  \
    X(530, fn::velm_s42_kind530_spawn, fn::velm_s42_kind530_behaviour, 0x8022F414)                   \
    X(531, fn::velm_s42_kind531_spawn, fn::velm_s42_kind530_behaviour, 0x8022F414)                   \
    X(532, fn::velm_s42_kind532_spawn, fn::velm_s42_kind532_behaviour, fn::velm_s42_kind532_contact) \
    X(533, fn::velm_s42_kind533_spawn, fn::velm_s42_kind532_behaviour, fn::velm_s42_kind532_contact) \
    X(534, fn::velm_s42_kind534_spawn, fn::velm_s42_kind534_behaviour, 0x8022F9E4)
