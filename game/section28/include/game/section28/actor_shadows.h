#pragma once
// The actors' shadows, which follow their actors on the ground each tick, and the getters of an
// object's drawing place and roll that they and the shadows' set-up ask.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION28_ACTOR_SHADOWS(F, ALIAS)              \
    /* a0 object index (s16) -> f0 its drawing x. */        \
    F(velm_s28_actor_x, 0x801C73C0, 0x2C)                   \
    /* a0 object index (s16) -> f0 its drawing z. */        \
    F(velm_s28_actor_z, 0x801C73EC, 0x2C)                   \
    /* a0 object index (s16) -> f0 its rotation about z. */ \
    F(velm_s28_actor_roll, 0x801C7418, 0x2C)                \
    /* a0 player (s16). */                                  \
    F(velm_s28_actor_shadow_update, 0x801C7570, 0x7C)

VELM_SECTION_FUNCTIONS(section28, VELM_SECTION28_ACTOR_SHADOWS)
