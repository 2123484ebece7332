#pragma once
// The enemy kinds whose routines section 30 holds (game/object_kinds.h). A kind that ignores
// contacts names one of the overlay's 8-byte empty routines, as its descriptor does: a shot or a
// touch runs it. Kinds 349, 352 and 353 are made only by other objects: their spawn word is 0.

#include "game/object_kinds.h"
#include "game/section30/functions.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routines and the
// empty ones answer at the address of each kind's descriptor word.
#define VELM_SECTION30_KIND_TABLE(X)                                                     \
    X(348, fn::velm_s30_k348_spawn, fn::velm_s30_k348_update, fn::velm_s30_k348_message) \
    X(349, 0, fn::velm_s30_k349_update, 0x8021E230)                                      \
    X(350, fn::velm_s30_k350_spawn, fn::velm_s30_k350_update, fn::velm_s30_k350_message) \
    X(351, fn::velm_s30_k351_spawn, fn::velm_s30_k351_update, 0x8021F720)                \
    X(352, 0, fn::velm_s30_k352_update, 0x802202A8)                                      \
    X(353, 0, fn::velm_s30_k353_update, 0x802205A0)                                      \
    X(320, fn::velm_s30_k320_spawn, fn::velm_s30_k320_update, 0x802208A4)
