#pragma once
// The object kinds whose routines section 14 holds (game/object_kinds.h). A 0 is a descriptor word
// that names the overlay's empty routine: the kind has no spawn or contact routine of its own.
// Kinds 522 and 523 exist only as objects of description lists, such as the column's.

#include "game/object_kinds.h"
#include "game/section14/functions.h"
#include "game/section14/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routine answers at
// the address of its kind's descriptor word.
#define VELM_SECTION14_KIND_TABLE(X)                                 \
    X(520, fn::velm_s14_8023DBAC, fn::velm_s14_8023DEA4, 0)          \
    X(522, 0, fn::velm_s14_8023D6E0, 0)                              \
    X(523, 0, fn::velm_s14_8023D7D0, 0)                              \
    X(524, fn::velm_s14_8023D8E8, fn::velm_s14_8023DB44, 0)          \
    X(577, fn::velm_s14_8023E08C, fn::velm_s14_8023E1E8, 0x8023E14C) \
    X(585, fn::velm_s14_8023E23C, fn::velm_s14_8023E2D4, 0)
