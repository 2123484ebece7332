#pragma once
// The object and enemy kinds whose routines section 12 holds (game/object_kinds.h). A kind without
// a spawn or contact routine of its own names one of the overlay's 8-byte empty routines, as its
// descriptor does: a spawn point of it, a shot or a touch runs that routine. The ground-enemy
// family's spawn routine creates the enemies, so no enemy descriptor names it: their spawn word
// is 0.

#include "game/object_kinds.h"
#include "game/section12/functions.h"
#include "game/section12/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routine and the
// empty ones answer at the address of their kind's descriptor word.
#define VELM_SECTION12_KIND_TABLE(X)                                            \
    X(354, 0, fn::velm_s12_8023DC5C, fn::velm_s12_8023DA9C)                     \
    X(355, 0, fn::velm_s12_8023D7C4, 0x8023D6D8)                                \
    X(356, 0, fn::velm_s12_8023D8D8, 0x8023D820)                                \
    X(489, fn::velm_s12_8023E410, fn::velm_s12_8023E798, 0x8023E4D8)            \
    X(497, fn::velm_s12_8023DCB0, fn::velm_s12_8023DF60, 0x8023DD74)            \
    X(498, fn::velm_s12_8023E040, fn::velm_s12_8023E330, 0x8023E104)            \
    X(499, fn::velm_s12_8023E824, fn::velm_s12_8023E9A8, 0x8023E8B4)            \
    X(500, fn::velm_s12_8023EA5C, fn::velm_s12_8023EB18, 0x8023EB10)            \
    X(559, fn::velm_s12_8023EB7C, fn::velm_s12_8023EDA4, 0x8023EC58)            \
    X(560, fn::velm_s12_8023EE58, fn::velm_s12_8023F1C8, fn::velm_s12_8023F028) \
    X(561, fn::velm_s12_8023EF40, fn::velm_s12_8023F1C8, fn::velm_s12_8023F028) \
    X(582, fn::velm_s12_8023F228, fn::velm_s12_8023F61C, 0x8023F43C)            \
    X(583, 0x8023F69C, fn::velm_s12_8023F6AC, 0x8023F6A4)
