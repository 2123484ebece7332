#pragma once
// The object kinds whose routines section 48 holds (game/object_kinds.h). A kind without a contact
// routine of its own names one of the overlay's 8-byte empty routines, as its descriptor does; the
// kinds of each pair share their routines.

#include "game/object_kinds.h"
#include "game/section48/functions.h"
#include "game/section48/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routine and the
// empty ones answer at the address of their kind's descriptor word.
#define VELM_SECTION48_KIND_TABLE(X)                                            \
    X(550, fn::velm_s48_8023D6D0, fn::velm_s48_8023D85C, 0x8023D750)            \
    X(551, fn::velm_s48_8023D8B0, fn::velm_s48_8023D938, 0x8023D930)            \
    X(552, fn::velm_s48_8023DA0C, fn::velm_s48_8023DBBC, fn::velm_s48_8023DB14) \
    X(553, fn::velm_s48_8023DBC4, fn::velm_s48_8023DCCC, 0x8023DCC4)            \
    X(554, fn::velm_s48_8023DC44, fn::velm_s48_8023DCCC, 0x8023DCC4)            \
    X(555, fn::velm_s48_8023DDE4, fn::velm_s48_8023DF70, 0x8023DEB4)            \
    X(569, fn::velm_s48_8023DFC4, fn::velm_s48_8023E178, 0x8023E0B0)            \
    X(570, fn::velm_s48_8023DFC4, fn::velm_s48_8023E178, 0x8023E0B0)            \
    X(571, fn::velm_s48_8023E1CC, fn::velm_s48_8023E254, 0x8023E24C)            \
    X(572, fn::velm_s48_8023E328, fn::velm_s48_8023E514, fn::velm_s48_8023E420) \
    X(573, fn::velm_s48_8023E328, fn::velm_s48_8023E514, fn::velm_s48_8023E420)
