#pragma once
// The object kinds whose routines section 14 holds (game/object_kinds.h). A kind without a spawn
// or contact routine of its own names one of the overlay's 8-byte empty routines, as its
// descriptor does: a spawn point of it, a shot or a touch runs that routine. Kinds 522 and 523
// exist only as objects of description lists, such as the column's.

#include "game/object_kinds.h"
#include "game/section14/functions.h"
#include "game/section14/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routine and the
// empty ones answer at the address of their kind's descriptor word.
#define VELM_SECTION14_KIND_TABLE(X)                                 \
    X(520, fn::velm_s14_8023DBAC, fn::velm_s14_8023DEA4, 0x8023DC9C) \
    X(522, 0x8023D6D0, fn::velm_s14_8023D6E0, 0x8023D6D8)            \
    X(523, 0x8023D7C0, fn::velm_s14_8023D7D0, 0x8023D7C8)            \
    X(524, fn::velm_s14_8023D8E8, fn::velm_s14_8023DB44, 0x8023D968) \
    X(577, fn::velm_s14_8023E08C, fn::velm_s14_8023E1E8, 0x8023E14C) \
    X(585, fn::velm_s14_8023E23C, fn::velm_s14_8023E2D4, 0x8023E2CC)
