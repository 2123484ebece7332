#pragma once
// The enemy kinds whose routines section 39 holds (game/object_kinds.h): the main creature 472,
// which the spawner reaches through its descriptor's spawn word, and the kinds its encounter makes,
// which have no spawn routine of their own. None of the small kinds takes messages: each names
// one of the overlay's 8-byte empty routines at its message position, as its descriptor does.

#include "game/object_kinds.h"
#include "game/section39/functions.h"

// kind, spawn routine, per-frame routine, contact routine
#define VELM_SECTION39_KIND_TABLE(X)                                                                    \
    X(472, fn::velm_s39_creature_spawn, fn::velm_s39_remaining_8021F048, fn::velm_s39_creature_message) \
    X(473, 0, fn::velm_s39_follower_update, 0x8021D6D8)                                                 \
    X(474, 0, fn::velm_s39_passive_part_update, 0x8021D770)                                             \
    X(475, 0, fn::velm_s39_grower_update, 0x8021D854)                                                   \
    X(476, 0, fn::velm_s39_area_exit_update, 0x8021DAD0)                                                \
    X(477, 0, fn::velm_s39_camera_mode_part_update, 0x8021DCD8)
