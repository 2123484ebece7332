#pragma once
// The enemy kinds whose routines section 31 holds (game/object_kinds.h). The spawner reaches the
// spawn routines through descriptor words of the cartridge; the table names the routine in each
// kind's place, 0 for kind 279, whose place holds the empty routine.

#include "game/object_kinds.h"
#include "game/section31/functions.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routines answer at
// the address of each kind's descriptor word.
#define VELM_SECTION31_KIND_TABLE(X)                                                            \
    X(277, fn::velm_s31_k277_spawn, fn::velm_s31_k277_update, fn::velm_s31_message)             \
    X(278, fn::velm_s31_k278_spawn, fn::velm_s31_k278_update, 0x8021E3D0)                       \
    X(279, 0, fn::velm_s31_remaining_8021F77C, 0x8021F4E4)                                      \
    X(280, fn::velm_s31_k280_spawn, fn::velm_s31_k280_update, 0x8021F8A0)                       \
    X(269, fn::velm_s31_k269_spawn, fn::velm_s31_k269_update, 0x8021FCD0)                       \
    X(270, fn::velm_s31_k270_spawn, fn::velm_s31_k270_update, 0x80220458)                       \
    X(271, fn::velm_s31_k271_spawn, fn::velm_s31_k271_update, 0x80220CC4)                       \
    X(281, fn::velm_s31_k281_spawn, fn::velm_s31_remaining_80222458, fn::velm_s31_k281_message) \
    X(282, fn::velm_s31_k282_spawn, fn::velm_s31_remaining_802236D0, fn::velm_s31_k282_message)
