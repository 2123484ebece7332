#pragma once
// The enemy kinds whose routines section 32 holds (game/object_kinds.h). The spawner reaches the
// spawn routines through descriptor words of the cartridge; the table names the routine in each
// kind's place, 0 for kind 289, whose place holds the empty routine, and for the kinds made only
// by other objects. Kinds 294 and 296 ignore contacts: they name the overlay's empty routine, as
// their descriptors do.

#include "game/object_kinds.h"
#include "game/section32/functions.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routines and the
// empty one answer at the address of each kind's descriptor word.
#define VELM_SECTION32_KIND_TABLE(X)                                                     \
    X(287, fn::velm_s32_k287_spawn, fn::velm_s32_remaining_8021E8C4, 0x8021D768)         \
    X(288, fn::velm_s32_k288_spawn, fn::velm_s32_k288_update, fn::velm_s32_k288_message) \
    X(289, 0, fn::velm_s32_remaining_80220190, 0x8021F0F8)                               \
    X(283, fn::velm_s32_k283_spawn, fn::velm_s32_remaining_80220DF4, 0x8022029C)         \
    X(284, fn::velm_s32_k284_spawn, fn::velm_s32_k284_update, 0x80220F00)                \
    X(285, 0, fn::velm_s32_k285_update, 0x80221464)                                      \
    X(286, 0, fn::velm_s32_k286_update, 0x80221794)                                      \
    X(293, fn::velm_s32_k293_spawn, fn::velm_s32_k293_update, fn::velm_s32_k293_message) \
    X(294, 0, fn::velm_s32_k294_update, 0x80222AAC)                                      \
    X(295, fn::velm_s32_k295_spawn, fn::velm_s32_k295_update, fn::velm_s32_k295_message) \
    X(296, 0, fn::velm_s32_k296_update, 0x80222AAC)
