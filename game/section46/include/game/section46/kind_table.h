#pragma once
// The object kinds whose routines section 46 holds (game/object_kinds.h). A kind without a contact
// routine of its own names one of the overlay's 8-byte empty routines, as its descriptor does; the
// falling piece's spawn and contact words name the world module's empty routines, so a spawn point
// of it makes nothing.

#include "game/object_kinds.h"
#include "game/section46/functions.h"
#include "game/section46/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the empty ones answer at the address of
// their kind's descriptor word.
#define VELM_SECTION46_KIND_TABLE(X)                                            \
    X(521, fn::velm_s46_8023D6D0, fn::velm_s46_8023D768, 0x8023D750)            \
    X(541, fn::velm_s46_8023D7BC, fn::velm_s46_8023D844, 0x8023D83C)            \
    X(545, fn::velm_s46_8023D6D0, fn::velm_s46_8023D768, 0x8023D750)            \
    X(548, fn::velm_s46_8023D9B8, fn::velm_s46_8023DD98, fn::velm_s46_8023DA78) \
    X(549, fn::velm_s46_8023DE18, fn::velm_s46_8023DEA0, 0x8023DE98)            \
    X(556, 0, fn::velm_s46_8023DFF4, 0)                                         \
    X(557, fn::velm_s46_8023E268, fn::velm_s46_8023E4A0, fn::velm_s46_8023E350) \
    X(558, fn::velm_s46_8023E500, fn::velm_s46_8023E7A4, 0x8023E5D8)
