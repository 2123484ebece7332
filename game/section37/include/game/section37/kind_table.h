#pragma once
// The enemy kinds whose routines section 37 holds (game/object_kinds.h): the main creature 446,
// which the spawner reaches through its descriptor's spawn word, and the kinds its encounter makes,
// which have no spawn routine of their own. None of the small kinds takes messages: each names
// one of the overlay's 8-byte empty routines at its message position, as its descriptor does.

#include "game/object_kinds.h"
#include "game/section37/functions.h"

// kind, spawn routine, per-frame routine, contact routine
#define VELM_SECTION37_KIND_TABLE(X)                                                                    \
    X(446, fn::velm_s37_creature_spawn, fn::velm_s37_remaining_80221674, fn::velm_s37_creature_message) \
    X(447, 0, fn::velm_s37_alt_body_update, 0x8021D6D8)                                                 \
    X(448, 0, fn::velm_s37_missile_update, 0x8021D770)                                                  \
    X(449, 0, fn::velm_s37_growth_update, 0x8021DAF0)                                                   \
    X(450, 0, fn::velm_s37_back_effect_update, 0x8021DF38)                                              \
    X(451, 0, fn::velm_s37_rider_update, 0x8021E15C)                                                    \
    X(452, 0, fn::velm_s37_decoy_update, 0x8021E624)                                                    \
    X(453, 0, fn::velm_s37_defeat_effect_update, 0x8021E9A4)
