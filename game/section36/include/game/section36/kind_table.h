#pragma once
// The enemy kinds whose routines section 36 holds (game/object_kinds.h): the main creature 435,
// which the spawner reaches through its descriptor's spawn word, the flourish 439, placed by spawn
// points of its own, and the kinds the creature and its minions make, which have no spawn routine.
// A kind that ignores contacts names the overlay's empty routine at its own message position, as
// its descriptor does.

#include "game/object_kinds.h"
#include "game/section36/functions.h"

// kind, spawn routine, per-frame routine, contact routine
#define VELM_SECTION36_KIND_TABLE(X)                                                                      \
    X(435, fn::velm_s36_spawn_creature, fn::velm_s36_remaining_8022243C, fn::velm_s36_remaining_8021F7CC) \
    X(436, 0, fn::velm_s36_hopper_behaviour, 0x8021D6D8)                                                  \
    X(437, 0, fn::velm_s36_swimmer_behaviour, 0x8021DBAC)                                                 \
    X(438, 0, fn::velm_s36_charger_behaviour, 0x8021E2E4)                                                 \
    X(439, fn::velm_s36_spawn_hidden, fn::velm_s36_flourish_behaviour, 0x8021E914)                        \
    X(440, 0, fn::velm_s36_gate_behaviour, 0x8021EA3C)                                                    \
    X(441, 0, fn::velm_s36_follower_behaviour, 0x8021EE4C)                                                \
    X(442, 0, fn::velm_s36_seeker_behaviour, 0x8021EFC8)                                                  \
    X(443, 0, fn::velm_s36_shot_behaviour, 0x8021F344)                                                    \
    X(444, 0, fn::velm_s36_puff_behaviour, 0x8021F538)                                                    \
    X(445, 0, fn::velm_s36_burst_behaviour, 0x8021F62C)
