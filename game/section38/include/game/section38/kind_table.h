#pragma once
// The enemy kinds whose routines section 38 holds (game/object_kinds.h): the main creature 454, which
// the spawner reaches through its descriptor's spawn word, and the kinds it and its children make,
// which have no spawn routine. A kind that ignores contacts names the empty routine at its own
// message position, as its descriptor does; kinds 460 and 461 share one behaviour routine.

#include "game/object_kinds.h"
#include "game/section38/functions.h"
#include "game/section38/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routines and the
// empty one answer at the address of each kind's descriptor word.
#define VELM_SECTION38_KIND_TABLE(X)                                             \
    X(454, fn::velm_s38_k454_spawn, fn::velm_s38_remaining_80228098, 0x80222420) \
    X(455, 0, fn::velm_s38_remaining_8021E738, 0x8021D70C)                       \
    X(456, 0, fn::velm_s38_remaining_8021F914, 0x8021E7EC)                       \
    X(457, 0, fn::velm_s38_k457_update, 0x8021F9C8)                              \
    X(458, 0, fn::velm_s38_k458_update, 0x8021FA44)                              \
    X(459, 0, fn::velm_s38_k459_update, 0x80220060)                              \
    X(460, 0, fn::velm_s38_k460_update, 0x80220218)                              \
    X(461, 0, fn::velm_s38_k460_update, 0x80220218)                              \
    X(462, 0, fn::velm_s38_k462_update, 0x80220314)                              \
    X(463, 0, fn::velm_s38_k463_update, 0x802204EC)                              \
    X(464, 0, fn::velm_s38_k464_update, 0x8022068C)                              \
    X(465, 0, fn::velm_s38_k465_update, 0x80220A38)                              \
    X(466, 0, fn::velm_s38_k466_update, 0x80220C1C)                              \
    X(467, 0, fn::velm_s38_remaining_80221A1C, 0x80220E44)                       \
    X(468, 0, fn::velm_s38_k468_update, 0x80221B00)                              \
    X(469, 0, fn::velm_s38_k469_update, 0x80221CB0)                              \
    X(470, 0, fn::velm_s38_k470_update, 0x80221FCC)                              \
    X(471, 0, fn::velm_s38_k471_update, 0x80222084)
