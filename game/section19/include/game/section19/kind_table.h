#pragma once
// The object kinds whose routines section 19 holds (game/object_kinds.h). A kind without a contact
// routine of its own names one of the overlay's 8-byte empty routines, as its descriptor does.

#include "game/object_kinds.h"
#include "game/section19/functions.h"
#include "game/section19/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routine and the
// empty ones answer at the address of their kind's descriptor word.
#define VELM_SECTION19_KIND_TABLE(X)                                            \
    X(66, fn::velm_s19_8023DF8C, fn::velm_s19_penguin_8023E7D0, 0x8023E088)     \
    X(67, fn::velm_s19_8023E8B0, fn::velm_s19_8023EC14, 0x8023E990)             \
    X(505, fn::velm_s19_8023D6D0, fn::velm_s19_8023D840, fn::velm_s19_8023D7B0) \
    X(506, fn::velm_s19_8023D848, fn::velm_s19_8023D8E4, 0x8023D8DC)            \
    X(507, fn::velm_s19_8023D94C, fn::velm_s19_8023DCD8, 0x8023D9CC)            \
    X(565, fn::velm_s19_8023DD2C, fn::velm_s19_8023DDF4, 0x8023DDEC)            \
    X(566, fn::velm_s19_8023DE3C, fn::velm_s19_8023DEC4, 0x8023DEBC)
