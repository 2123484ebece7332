#pragma once
// The enemy kinds whose routines section 33 holds (game/object_kinds.h): the main creature 399 and
// the companion 400 and decoration 409, which the spawner reaches through their descriptors' spawn
// words, and the kinds the encounter makes, which have no spawn routine of their own. A kind that
// ignores contacts names one of the overlay's 8-byte empty routines, as its descriptor does.

#include "game/object_kinds.h"
#include "game/section33/functions.h"

// kind, spawn routine, per-frame routine, contact routine
#define VELM_SECTION33_KIND_TABLE(X)                                                                    \
    X(399, fn::velm_s33_creature_spawn, fn::velm_s33_remaining_8021EB4C, fn::velm_s33_creature_message) \
    X(400, fn::velm_s33_companion_spawn, fn::velm_s33_companion_update, 0x8021ED1C)                     \
    X(401, 0, fn::velm_s33_guard_update, 0x8021EE4C)                                                    \
    X(402, 0, fn::velm_s33_shot_update, fn::velm_s33_shot_message)                                      \
    X(403, 0, fn::velm_s33_faller_update, 0x8021F4C0)                                                   \
    X(404, 0, fn::velm_s33_impact_update, 0x8021FE28)                                                   \
    X(405, 0, fn::velm_s33_spinner_update, 0x8021FED0)                                                  \
    X(406, 0, fn::velm_s33_trail_update, 0x80220460)                                                    \
    X(407, 0, fn::velm_s33_fan_shot_update, 0x802206B0)                                                 \
    X(408, 0, fn::velm_s33_ending_update, 0x80220934)                                                   \
    X(409, fn::velm_s33_decoration_spawn, fn::velm_s33_decoration_update, 0x80220AC8)
