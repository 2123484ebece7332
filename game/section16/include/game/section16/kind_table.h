#pragma once
// The enemy and object kinds whose routines section 16 holds (game/object_kinds.h). Kinds 369, 383
// and 384 have no spawn routine of their own: only other objects make them.

#include "game/object_kinds.h"
#include "game/section16/functions.h"

// kind, spawn routine, per-frame routine, contact routine; the shared and empty routines answer at
// the address of each kind's descriptor word.
#define VELM_SECTION16_KIND_TABLE(X)                                                                 \
    X(325, fn::velm_s16_kind325_spawn, fn::velm_s16_kind325_behaviour, 0x8022D750)                   \
    X(366, fn::velm_s16_kind366_spawn, fn::velm_s16_kind366_behaviour, 0x8022E028)                   \
    X(367, fn::velm_s16_kind367_spawn, fn::velm_s16_kind367_behaviour, fn::velm_s16_kind367_contact) \
    X(368, fn::velm_s16_kind368_spawn, fn::velm_s16_lake_8022FDB8, 0x8022EF68)                       \
    X(369, 0, fn::velm_s16_kind369_behaviour, 0x8022FE4C)                                            \
    X(382, fn::velm_s16_kind382_spawn, fn::velm_s16_kind382_behaviour, 0x80230244)                   \
    X(383, 0, fn::velm_s16_kind383_behaviour, 0x802305C4)                                            \
    X(384, 0, fn::velm_s16_kind384_behaviour, 0x80230614)                                            \
    X(385, fn::velm_s16_kind385_spawn, fn::velm_s16_kind385_behaviour, 0x80230974)                   \
    X(386, fn::velm_s16_kind386_spawn, fn::velm_s16_kind386_behaviour, 0x80230C68)                   \
    X(392, fn::velm_s16_kind392_spawn, fn::velm_s16_kind392_behaviour, fn::velm_s16_kind392_contact) \
    X(398, fn::velm_s16_kind398_spawn, fn::velm_s16_kind398_behaviour, 0x80231538)                   \
    X(512, fn::velm_s16_kind512_spawn, fn::velm_s16_kind512_behaviour, 0x8022DA0C)                   \
    X(584, fn::velm_s16_kind584_spawn, fn::velm_s16_kind584_behaviour, 0x802311E0)
