#pragma once
// The object and enemy kinds whose routines section 17 holds (game/object_kinds.h). A kind without
// a contact routine of its own names one of the overlay's 8-byte empty routines, as its descriptor
// does: a shot or a touch runs it. The enemy kinds' spawn routines are named by no descriptor the
// table knows, so their spawn word is 0: the cartridge's spawn points reach them.

#include "game/object_kinds.h"
#include "game/section17/functions.h"
#include "game/section17/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routine and the
// empty ones answer at the address of their kind's descriptor word.
#define VELM_SECTION17_KIND_TABLE(X)                                           \
    X(300, 0, fn::velm_s17_8023E220, fn::velm_s17_8023D8C4)                    \
    X(301, 0, fn::velm_s17_8023EFB0, 0x8023ED54)                               \
    X(302, 0, fn::velm_s17_8023EFB0, 0x8023ED54)                               \
    X(303, 0, fn::velm_s17_8023E438, 0x8023E430)                               \
    X(304, 0, fn::velm_s17_8023E32C, 0x8023E324)                               \
    X(305, 0, fn::velm_s17_8023ECF8, fn::velm_s17_8023E764)                    \
    X(306, 0, fn::velm_s17_8023EFB0, 0x8023ED54)                               \
    X(307, 0, fn::velm_s17_8023EFB0, 0x8023ED54)                               \
    X(377, 0, fn::velm_s17_8023F628, 0x8023F1CC)                               \
    X(378, 0, fn::velm_s17_8023F628, 0x8023F1CC)                               \
    X(393, 0, fn::velm_s17_8024046C, 0x802403D8)                               \
    X(78, fn::velm_s17_8023FB84, fn::velm_s17_802401A0, fn::velm_s17_8023FCA0) \
    X(495, fn::velm_s17_8023F67C, fn::velm_s17_8023F93C, 0x8023F754)           \
    X(578, fn::velm_s17_8023F9BC, fn::velm_s17_8023FB30, 0x8023FA4C)
