#pragma once
// The enemy kinds whose routines section 10 holds (game/object_kinds.h).
// A spawn word of 0 names the overlay's empty routine: the kind has no spawn routine of its own.
// A kind that ignores contacts names the empty routine's own address, as its descriptor does: a
// shot or a touch runs it.

#include "game/object_kinds.h"
#include "game/section10/functions.h"
#include "game/section10/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routines answer at
// the address of each kind's descriptor word, as does the empty one.
#define VELM_SECTION10_KIND_TABLE(X)                                                                 \
    X(312, fn::velm_s10_kind312_spawn, fn::velm_s10_kind312_behaviour, fn::velm_s10_kind312_contact) \
    X(313, 0, fn::velm_s10_kind313_behaviour, 0x8021E6C0)                                            \
    X(314, fn::velm_s10_kind314_spawn, fn::velm_s10_kind314_behaviour, 0x8021E97C)                   \
    X(315, 0, fn::velm_s10_kind315_behaviour, 0x8021F490)
