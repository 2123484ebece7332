#pragma once
// The enemy kinds whose routines section 4 holds (game/object_kinds.h).
// A spawn word of 0 names the overlay's empty routine: the kind has no spawn routine of its own.
// A kind that ignores contacts names the empty routine's own address, as its descriptor does: a
// shot or a touch runs it.

#include "game/object_kinds.h"
#include "game/section04/functions.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routines answer at
// the address of each kind's descriptor word, as does the empty one.
#define VELM_SECTION04_KIND_TABLE(X)                                                          \
    X(341, fn::velm_s4_kind341_spawn, fn::velm_s4_kind341_behaviour, 0x8021D750)              \
    X(342, fn::velm_s4_kind342_spawn, fn::velm_s4_kind342_behaviour, 0x8021E3B4)              \
    X(343, 0, fn::velm_s4_kind343_behaviour, fn::velm_s4_kind343_contact)                     \
    X(344, 0, fn::velm_s4_kind343_behaviour, fn::velm_s4_kind343_contact)                     \
    X(345, 0, fn::velm_s4_kind345_behaviour, 0x8021F0A0)                                      \
    X(266, fn::velm_s4_kind266_spawn, fn::velm_s4_kind266_behaviour, 0x8021F1D0)              \
    X(267, fn::velm_s4_kind267_spawn, fn::velm_s4_kind267_behaviour, 0x8021FBFC)              \
    X(268, 0, fn::velm_s4_kind268_behaviour, 0x802208D0)                                      \
    X(297, fn::velm_s4_kind297_spawn, fn::velm_s4_demo_80221898, fn::velm_s4_kind297_contact) \
    X(298, fn::velm_s4_kind298_spawn, fn::velm_s4_demo_802223E4, 0x80221AD4)                  \
    X(299, 0, fn::velm_s4_kind299_behaviour, 0x80222478)                                      \
    X(346, fn::velm_s4_kind346_spawn, fn::velm_s4_demo_80223748, fn::velm_s4_kind346_contact) \
    X(347, fn::velm_s4_kind347_spawn, fn::velm_s4_demo_8022438C, fn::velm_s4_kind347_contact)
