#pragma once
// The object kinds whose routines section 45 holds (game/object_kinds.h). Every door's contact
// word names one of the overlay's 8-byte empty routines, as its descriptor does.

#include "game/object_kinds.h"
#include "game/section45/functions.h"
#include "game/section45/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the empty contact routines answer at
// the address of their kind's descriptor word.
#define VELM_SECTION45_KIND_TABLE(X)                                 \
    X(501, fn::velm_s45_8023D6D0, fn::velm_s45_8023DA00, 0x8023D824) \
    X(502, fn::velm_s45_8023DA80, fn::velm_s45_8023DD4C, 0x8023DB98) \
    X(503, fn::velm_s45_8023DDCC, fn::velm_s45_8023E098, 0x8023DEE4) \
    X(504, fn::velm_s45_8023E118, fn::velm_s45_8023E3F4, 0x8023E230) \
    X(508, fn::velm_s45_8023E474, fn::velm_s45_8023E7A4, 0x8023E5C8) \
    X(509, fn::velm_s45_8023E824, fn::velm_s45_8023EB54, 0x8023E978) \
    X(510, fn::velm_s45_8023EBD4, fn::velm_s45_8023EEA0, 0x8023ECEC)
