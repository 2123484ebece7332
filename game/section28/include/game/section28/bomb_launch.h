#pragma once
// The bomb's launch: a free flying-object record and a work block for the bomb and its shadow, their
// resources and models, the launch point turned with the thrower's yaw, and the launch motion of the
// chosen throw strength.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION28_BOMB_LAUNCH(F, ALIAS)                                        \
    /* a0 object index -> f0 its yaw. */                                            \
    F(velm_s28_actor_yaw, 0x801C4060, 0x24)                                         \
    /* a0 player, a1/a2/a3 the guest addresses of the launch point's x, y and z. */ \
    F(velm_s28_mini_801C4084, 0x801C4084, 0x194)                                    \
    /* -> v0 the first free record among 10..59, or 0. */                           \
    F(velm_s28_find_free_object, 0x801C4520, 0x38)                                  \
    /* a0 bomb record, a1 its work block -> v0 1 created, 0 not. */                 \
    F(velm_s28_spawn_companion_object, 0x801C45AC, 0x108)                           \
    /* a0 thrower, a1 its player record -> v0 1 created, 0 not. */                  \
    F(velm_s28_spawn_thrown_object, 0x801C4BD4, 0x1A0)

VELM_SECTION_FUNCTIONS(section28, VELM_SECTION28_BOMB_LAUNCH)
