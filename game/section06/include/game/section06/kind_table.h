#pragma once
// The object and enemy kinds whose routines section 6 holds (game/object_kinds.h). A 0 is a
// descriptor word that names the overlay's empty routine: the kind has no spawn or contact routine
// of its own. The enemy pair's spawn routine creates both kinds, so neither descriptor names it.

#include "game/object_kinds.h"
#include "game/section06/functions.h"
#include "game/section06/pending.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routine answers at
// the address of its kind's descriptor word.
#define VELM_SECTION06_KIND_TABLE(X)                                         \
    X(357, 0, fn::velm_s6_8023E4C0, 0x8023E348)                              \
    X(358, 0, fn::velm_s6_8023E13C, 0)                                       \
    X(79, fn::velm_s6_8023D884, fn::velm_s6_8023DCE4, 0)                     \
    X(490, fn::velm_s6_8023E514, fn::velm_s6_8023E6C0, 0)                    \
    X(491, fn::velm_s6_8023E714, fn::velm_s6_8023E94C, fn::velm_s6_8023E7C8) \
    X(492, fn::velm_s6_8023E9A0, fn::velm_s6_8023EA4C, 0)                    \
    X(496, fn::velm_s6_8023DEB0, fn::velm_s6_8023E0D8, 0)                    \
    X(513, fn::velm_s6_8023DD7C, fn::velm_s6_8023DE34, 0)                    \
    X(519, fn::velm_s6_8023D6D0, fn::velm_s6_8023D830, 0)                    \
    X(562, fn::velm_s6_8023EADC, fn::velm_s6_8023ECD8, 0)                    \
    X(563, fn::velm_s6_8023EBE8, fn::velm_s6_8023ECD8, 0)                    \
    X(564, 0, fn::velm_s6_8023ED3C, 0)                                       \
    X(568, fn::velm_s6_8023EED8, fn::velm_s6_8023F138, 0)                    \
    X(574, fn::velm_s6_8023F18C, fn::velm_s6_8023F214, 0)                    \
    X(575, fn::velm_s6_8023F21C, fn::velm_s6_8023F3D0, fn::velm_s6_8023F324) \
    X(576, fn::velm_s6_8023F3D8, fn::velm_s6_8023F59C, 0)
