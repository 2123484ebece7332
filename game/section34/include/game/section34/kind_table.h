#pragma once
// The enemy kinds whose routines section 34 holds (game/object_kinds.h): the main creature 410, which
// the spawner reaches through its descriptor's spawn word, and the kinds it and its children make,
// which have no spawn routine. A kind that ignores contacts names the empty routine at its own
// message position, as its descriptor does; kinds 416 and 417 share one behaviour routine.

#include "game/object_kinds.h"
#include "game/section34/functions.h"
#include "game/section34/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routines and the
// empty one answer at the address of each kind's descriptor word.
#define VELM_SECTION34_KIND_TABLE(X)                                             \
    X(410, fn::velm_s34_k410_spawn, fn::velm_s34_remaining_80228994, 0x802229F0) \
    X(411, 0, fn::velm_s34_remaining_8021E814, 0x8021D70C)                       \
    X(412, 0, fn::velm_s34_remaining_8021FE0C, 0x8021E8C8)                       \
    X(413, 0, fn::velm_s34_k413_update, 0x8021FEC0)                              \
    X(414, 0, fn::velm_s34_k414_update, 0x8021FF3C)                              \
    X(415, 0, fn::velm_s34_k415_update, 0x80220558)                              \
    X(416, 0, fn::velm_s34_k416_update, 0x80220710)                              \
    X(417, 0, fn::velm_s34_k416_update, 0x80220710)                              \
    X(418, 0, fn::velm_s34_k418_update, 0x8022080C)                              \
    X(419, 0, fn::velm_s34_k419_update, 0x802209E4)                              \
    X(420, 0, fn::velm_s34_k420_update, 0x80220B84)                              \
    X(421, 0, fn::velm_s34_k421_update, 0x80220F30)                              \
    X(422, 0, fn::velm_s34_k422_update, 0x80221114)                              \
    X(423, 0, fn::velm_s34_remaining_80221FE4, 0x8022133C)                       \
    X(424, 0, fn::velm_s34_k424_update, 0x802220E8)                              \
    X(425, 0, fn::velm_s34_k425_update, 0x80222298)                              \
    X(426, 0, fn::velm_s34_k426_update, 0x802225B4)                              \
    X(427, 0, fn::velm_s34_k427_update, 0x8022266C)
