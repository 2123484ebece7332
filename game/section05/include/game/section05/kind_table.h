#pragma once
// The enemy kinds whose routines section 5 holds (game/object_kinds.h). Kind 273 has no spawn
// routine: it is only created as the chain head's child.

#include "game/object_kinds.h"
#include "game/section05/functions.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routines answer at
// the address of each kind's descriptor word.
#define VELM_SECTION05_KIND_TABLE(X)                                                              \
    X(264, fn::velm_s5_kind264_spawn, fn::velm_s5_kind264_behaviour, 0x8022D750)                  \
    X(265, fn::velm_s5_kind265_spawn, fn::velm_s5_kind265_behaviour, 0x8022DD90)                  \
    X(272, fn::velm_s5_kind272_spawn, fn::velm_s5_kind272_behaviour, fn::velm_s5_kind272_contact) \
    X(273, 0, fn::velm_s5_kind273_behaviour, 0x8022F174)                                          \
    X(316, fn::velm_s5_kind316_spawn, fn::velm_s5_kind316_behaviour, fn::velm_s5_kind316_contact) \
    X(317, fn::velm_s5_kind317_spawn, fn::velm_s5_kind317_behaviour, 0x802300A0)                  \
    X(374, fn::velm_s5_kind374_spawn, fn::velm_s5_kind374_behaviour, 0x802306E0)                  \
    X(375, fn::velm_s5_kind375_spawn, fn::velm_s5_kind374_behaviour, 0x802306E0)                  \
    X(376, fn::velm_s5_kind376_spawn, fn::velm_s5_kind374_behaviour, 0x802306E0)
