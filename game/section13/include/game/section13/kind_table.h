#pragma once
// The enemy and object kinds whose routines section 13 holds (game/object_kinds.h). Kinds 328 and
// 329 have no spawn routine of their own: only the launcher creates them.

#include "game/object_kinds.h"
#include "game/section13/functions.h"

// kind, spawn routine, per-frame routine, contact routine; the shared and empty routines answer at
// the address of each kind's descriptor word.
#define VELM_SECTION13_KIND_TABLE(X)                                                                 \
    X(326, fn::velm_s13_kind326_spawn, fn::velm_s13_kind326_behaviour, 0x8022D750)                   \
    X(327, fn::velm_s13_kind327_spawn, fn::velm_s13_kind327_behaviour, fn::velm_s13_kind327_contact) \
    X(328, 0, fn::velm_s13_kind328_behaviour, 0x8022E550)                                            \
    X(329, 0, fn::velm_s13_kind329_behaviour, 0x8022E878)                                            \
    X(493, fn::velm_s13_kind493_spawn, fn::velm_s13_kind493_behaviour, 0x8022ED18)                   \
    X(494, fn::velm_s13_kind494_spawn, fn::velm_s13_kind494_behaviour, 0x8022EECC)
