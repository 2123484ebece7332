#pragma once
// The enemy kinds whose routines section 15 holds (game/object_kinds.h).
// A spawn word of 0 names the overlay's empty routine: the kind has no spawn routine of its own.
// A kind that ignores contacts names the empty routine's own address, as its descriptor does: a
// shot or a touch runs it.

#include "game/object_kinds.h"
#include "game/section15/functions.h"
#include "game/section15/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routines answer at
// the address of each kind's descriptor word, as does the empty one.
#define VELM_SECTION15_KIND_TABLE(X)                                                                 \
    X(330, fn::velm_s15_kind330_spawn, fn::velm_s15_kind330_behaviour, 0x8021D7A8)                   \
    X(331, fn::velm_s15_kind331_spawn, fn::velm_s15_kind331_behaviour, 0x8021E3C8)                   \
    X(332, fn::velm_s15_kind332_spawn, fn::velm_s15_kind332_behaviour, 0x8021EA94)                   \
    X(333, 0, fn::velm_s15_kind333_behaviour, 0x8021F670)                                            \
    X(334, fn::velm_s15_kind334_spawn, fn::velm_s15_kind334_behaviour, 0x8021FC54)                   \
    X(335, 0, fn::velm_s15_kind335_behaviour, 0x80220A4C)                                            \
    X(336, fn::velm_s15_kind336_spawn, fn::velm_s15_kind336_behaviour, 0x8022105C)                   \
    X(337, fn::velm_s15_kind337_spawn, fn::velm_s15_kind337_behaviour, fn::velm_s15_kind337_contact) \
    X(338, 0, fn::velm_s15_kind338_behaviour, 0x80222B40)                                            \
    X(339, fn::velm_s15_kind339_spawn, fn::velm_s15_kind339_behaviour, 0x80222D90)                   \
    X(340, 0, fn::velm_s15_kind340_behaviour, 0x80223558)
