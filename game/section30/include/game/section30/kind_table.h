#pragma once
// The enemy kinds whose routines section 30 holds (game/object_kinds.h). A 0 is a descriptor word
// that names the overlay's empty routine: the kind has no spawn or contact routine of its own.

#include "game/object_kinds.h"
#include "game/section30/functions.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routines answer at
// the address of each kind's descriptor word.
#define VELM_SECTION30_KIND_TABLE(X)                                                     \
    X(348, fn::velm_s30_k348_spawn, fn::velm_s30_k348_update, fn::velm_s30_k348_message) \
    X(349, 0, fn::velm_s30_k349_update, 0)                                               \
    X(350, fn::velm_s30_k350_spawn, fn::velm_s30_k350_update, fn::velm_s30_k350_message) \
    X(351, fn::velm_s30_k351_spawn, fn::velm_s30_k351_update, 0x8021F720)                \
    X(352, 0, fn::velm_s30_k352_update, 0x802202A8)                                      \
    X(353, 0, fn::velm_s30_k353_update, 0)                                               \
    X(320, fn::velm_s30_k320_spawn, fn::velm_s30_k320_update, 0x802208A4)
