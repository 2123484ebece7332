#pragma once
// The actor's tick: the step of the phase (commands in play, the halt after it, the result, the
// frozen pose), then in every phase the move, the view point on the actor, the model's and the
// face sprite's animation and the pickup; and the goal check that ends play early.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_ACTOR_DISPATCH(F, ALIAS)   \
    /* a0 0 (unused), a1 object. */               \
    F(velm_s24_actor_play_step, 0x801C7FFC, 0xD4) \
    /* a0 0 (unused), a1 object. */               \
    F(velm_s24_actor_stop_step, 0x801C80D0, 0x94) \
    /* a0 object, a1 actor record. */             \
    F(velm_s24_check_goal, 0x801C8948, 0x38)      \
    /* a0 object slot. */                         \
    F(velm_s24_mini_801C8BA8, 0x801C8BA8, 0x124)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_ACTOR_DISPATCH)
