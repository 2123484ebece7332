#pragma once
// The enemy kinds whose routines section 35 holds (game/object_kinds.h): the main creature 428,
// which the spawner reaches through its descriptor's spawn word, the marker 433, placed by spawn
// points of its own, and the kinds the creature makes, which have no spawn routine. A kind that
// ignores contacts names the overlay's empty routine at its own message position, as its
// descriptor does.

#include "game/object_kinds.h"
#include "game/section35/functions.h"

// kind, spawn routine, per-frame routine, contact routine; the shared contact routines and the
// empty ones answer at the address of each kind's descriptor word.
#define VELM_SECTION35_KIND_TABLE(X)                                                                    \
    X(428, fn::velm_s35_creature_spawn, fn::velm_s35_remaining_80220EAC, fn::velm_s35_creature_message) \
    X(429, 0, fn::velm_s35_spray_update, 0x8021D6D8)                                                    \
    X(430, 0, fn::velm_s35_shot_update, 0x8021DB30)                                                     \
    X(431, 0, fn::velm_s35_riser_update, 0x8021DE24)                                                    \
    X(432, 0, fn::velm_s35_burst_update, 0x8021E118)                                                    \
    X(433, fn::velm_s35_marker_spawn, fn::velm_s35_marker_update, 0x8021E240)                           \
    X(434, 0, fn::velm_s35_remains_update, 0x8021E52C)
