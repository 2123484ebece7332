#pragma once
// The object and enemy kinds whose routines section 12 holds (game/object_kinds.h). A 0 is a
// descriptor word that names the overlay's empty routine: the kind has no spawn or contact routine
// of its own. The ground-enemy family's spawn routine creates the enemies, so no enemy descriptor
// names it.

#include "game/object_kinds.h"
#include "game/section12/functions.h"
#include "game/section12/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routine answers at
// the address of its kind's descriptor word.
#define VELM_SECTION12_KIND_TABLE(X)                                            \
    X(354, 0, fn::velm_s12_8023DC5C, fn::velm_s12_8023DA9C)                     \
    X(355, 0, fn::velm_s12_8023D7C4, 0)                                         \
    X(356, 0, fn::velm_s12_8023D8D8, 0)                                         \
    X(489, fn::velm_s12_8023E410, fn::velm_s12_8023E798, 0x8023E4D8)            \
    X(497, fn::velm_s12_8023DCB0, fn::velm_s12_8023DF60, 0)                     \
    X(498, fn::velm_s12_8023E040, fn::velm_s12_8023E330, 0)                     \
    X(499, fn::velm_s12_8023E824, fn::velm_s12_8023E9A8, 0)                     \
    X(500, fn::velm_s12_8023EA5C, fn::velm_s12_8023EB18, 0)                     \
    X(559, fn::velm_s12_8023EB7C, fn::velm_s12_8023EDA4, 0)                     \
    X(560, fn::velm_s12_8023EE58, fn::velm_s12_8023F1C8, fn::velm_s12_8023F028) \
    X(561, fn::velm_s12_8023EF40, fn::velm_s12_8023F1C8, fn::velm_s12_8023F028) \
    X(582, fn::velm_s12_8023F228, fn::velm_s12_8023F61C, 0)                     \
    X(583, 0, fn::velm_s12_8023F6AC, 0)
