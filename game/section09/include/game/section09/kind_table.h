#pragma once
// The kinds whose routines section 9 holds (game/object_kinds.h). A 0 is a descriptor word that
// names the overlay's empty routine: the kind has no spawn or contact routine of its own. The
// examinable object's kind number only the cartridge's descriptors hold, so it has no line here.

#include "game/object_kinds.h"
#include "game/section09/functions.h"
#include "game/section09/pending.h"

// kind, spawn routine, per-frame routine, contact routine
#define VELM_SECTION09_KIND_TABLE(X)                      \
    X(478, 0, fn::velm_s9_8023D944, 0)                    \
    X(521, fn::velm_s9_8023D6D0, fn::velm_s9_8023D768, 0) \
    X(541, fn::velm_s9_8023D7BC, fn::velm_s9_8023D844, 0) \
    X(543, fn::velm_s9_8023DA38, fn::velm_s9_8023DB14, 0) \
    X(545, fn::velm_s9_8023D6D0, fn::velm_s9_8023D768, 0) \
    X(546, fn::velm_s9_8023D7BC, fn::velm_s9_8023D854, 0) \
    X(587, fn::velm_s9_8023DBA4, fn::velm_s9_8023DC78, 0) \
    X(590, fn::velm_s9_8023DF90, fn::velm_s9_8023E0B8, fn::velm_s9_8023E010)
