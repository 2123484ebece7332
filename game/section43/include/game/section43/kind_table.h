#pragma once
// The enemy kinds whose routines section 43 holds (game/object_kinds.h). Kinds 324, 396 and 397
// have no spawn routine of their own: the grazer and the vent create them.

#include "game/object_kinds.h"
#include "game/section43/functions.h"

// kind, spawn routine, per-frame routine, contact routine; the shared and empty routines answer at
// the address of each kind's descriptor word.
#define VELM_SECTION43_KIND_TABLE(X)                                                                 \
    X(322, fn::velm_s43_kind322_spawn, fn::velm_s43_kind322_behaviour, 0x8022D768)                   \
    X(323, fn::velm_s43_kind323_spawn, fn::velm_s43_kind323_behaviour, fn::velm_s43_kind323_contact) \
    X(324, 0, fn::velm_s43_kind324_behaviour, 0x8022E5B8)                                            \
    X(395, fn::velm_s43_kind395_spawn, fn::velm_s43_kind395_behaviour, fn::velm_s43_kind395_contact) \
    X(396, 0, fn::velm_s43_kind396_behaviour, 0x8022ED44)                                            \
    X(397, 0, fn::velm_s43_kind397_behaviour, 0x8022EDB8)
