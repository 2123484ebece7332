#pragma once
// The object kinds whose routines section 47 holds (game/object_kinds.h). A kind without a spawn or
// contact routine of its own names one of the overlay's 8-byte empty routines, as its descriptor
// does; the three sequence objects share their routines but for their spawns.

#include "game/object_kinds.h"
#include "game/section47/functions.h"
#include "game/section47/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routine and the
// empty ones answer at the address of their kind's descriptor word.
#define VELM_SECTION47_KIND_TABLE(X)                                            \
    X(81, fn::velm_s47_8023F638, fn::velm_s47_8023F730, fn::velm_s47_8023F6D0)  \
    X(479, fn::velm_s47_8023EDC0, fn::velm_s47_8023EF1C, 0x8023EF14)            \
    X(480, fn::velm_s47_8023F1E0, fn::velm_s47_8023F268, 0x8023F260)            \
    X(488, fn::velm_s47_8023D83C, fn::velm_s47_8023DBD0, fn::velm_s47_8023D96C) \
    X(514, fn::velm_s47_8023E404, fn::velm_s47_8023E4C0, 0x8023E4B8)            \
    X(515, fn::velm_s47_8023DC64, fn::velm_s47_8023E334, fn::velm_s47_8023DE38) \
    X(516, fn::velm_s47_8023DD00, fn::velm_s47_8023E334, fn::velm_s47_8023DE38) \
    X(517, fn::velm_s47_8023DD9C, fn::velm_s47_8023E334, fn::velm_s47_8023DE38) \
    X(537, fn::velm_s47_8023E648, fn::velm_s47_8023E700, 0x8023E6F8)            \
    X(540, fn::velm_s47_8023E8CC, fn::velm_s47_8023E96C, 0x8023E964)            \
    X(542, fn::velm_s47_8023EAC8, fn::velm_s47_8023EBD8, 0x8023EBD0)            \
    X(567, 0x8023F350, fn::velm_s47_8023F5E4, 0x8023F358)                       \
    X(588, fn::velm_s47_8023F738, fn::velm_s47_8023FC40, 0x8023F800)
