#pragma once
// The kinds whose routines section 9 holds (game/object_kinds.h). A kind without a contact routine
// of its own names one of the overlay's 8-byte empty routines, as its descriptor does: a shot or a
// touch runs it. Enemy kind 478's spawn word is 0: the native kind tables give it no spawn
// routine. The examinable object's kind number only the cartridge's descriptors hold, so it has no
// line here.

#include "game/object_kinds.h"
#include "game/section09/functions.h"
#include "game/section09/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the empty routines answer at the
// address of their kind's descriptor word.
#define VELM_SECTION09_KIND_TABLE(X)                               \
    X(478, 0, fn::velm_s9_8023D944, 0x8023D93C)                    \
    X(521, fn::velm_s9_8023D6D0, fn::velm_s9_8023D768, 0x8023D750) \
    X(541, fn::velm_s9_8023D7BC, fn::velm_s9_8023D844, 0x8023D83C) \
    X(543, fn::velm_s9_8023DA38, fn::velm_s9_8023DB14, 0x8023DB0C) \
    X(545, fn::velm_s9_8023D6D0, fn::velm_s9_8023D768, 0x8023D750) \
    X(546, fn::velm_s9_8023D7BC, fn::velm_s9_8023D854, 0x8023D83C) \
    X(587, fn::velm_s9_8023DBA4, fn::velm_s9_8023DC78, 0x8023DC70) \
    X(590, fn::velm_s9_8023DF90, fn::velm_s9_8023E0B8, fn::velm_s9_8023E010)
