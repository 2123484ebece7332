#pragma once
// The object and enemy kinds whose routines section 6 holds (game/object_kinds.h).
// A kind without a spawn or contact routine of its own names one of the overlay's 8-byte empty
// routines, as its descriptor does: a spawn point of it, a shot or a touch runs that routine.
// The enemy pair's spawn routine creates both kinds, so neither descriptor names it: their spawn
// word is 0.

#include "game/object_kinds.h"
#include "game/section06/functions.h"
#include "game/section06/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routine and the
// empty ones answer at the address of their kind's descriptor word.
#define VELM_SECTION06_KIND_TABLE(X)                                         \
    X(357, 0, fn::velm_s6_8023E4C0, 0x8023E348)                              \
    X(358, 0, fn::velm_s6_8023E13C, 0x8023E134)                              \
    X(79, fn::velm_s6_8023D884, fn::velm_s6_8023DCE4, 0x8023D9A0)            \
    X(490, fn::velm_s6_8023E514, fn::velm_s6_8023E6C0, 0x8023E594)           \
    X(491, fn::velm_s6_8023E714, fn::velm_s6_8023E94C, fn::velm_s6_8023E7C8) \
    X(492, fn::velm_s6_8023E9A0, fn::velm_s6_8023EA4C, 0x8023EA44)           \
    X(496, fn::velm_s6_8023DEB0, fn::velm_s6_8023E0D8, 0x8023DF58)           \
    X(513, fn::velm_s6_8023DD7C, fn::velm_s6_8023DE34, 0x8023DE2C)           \
    X(519, fn::velm_s6_8023D6D0, fn::velm_s6_8023D830, 0x8023D750)           \
    X(562, fn::velm_s6_8023EADC, fn::velm_s6_8023ECD8, 0x8023EC90)           \
    X(563, fn::velm_s6_8023EBE8, fn::velm_s6_8023ECD8, 0x8023EC90)           \
    X(564, 0x8023ED2C, fn::velm_s6_8023ED3C, 0x8023ED34)                     \
    X(568, fn::velm_s6_8023EED8, fn::velm_s6_8023F138, 0x8023EFA8)           \
    X(574, fn::velm_s6_8023F18C, fn::velm_s6_8023F214, 0x8023F20C)           \
    X(575, fn::velm_s6_8023F21C, fn::velm_s6_8023F3D0, fn::velm_s6_8023F324) \
    X(576, fn::velm_s6_8023F3D8, fn::velm_s6_8023F59C, 0x8023F480)
