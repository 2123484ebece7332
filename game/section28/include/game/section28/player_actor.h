#pragma once
// The players' actors: each tick's life of one actor (its flash after a hit, steering, the throw
// button, speed and velocity, gravity, the limits of its square, the move and landing, the results
// poses and the animation events that release a bomb), and the action routine that starts an
// action with its animation, sprite effect and voice.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION28_PLAYER_ACTOR(F, ALIAS)                              \
    /* a0 work block: velocity y falls by the gravity, never below -50. */ \
    F(velm_s28_apply_gravity, 0x801C42C8, 0x38)                            \
    /* a0 player -> v0 1 while one of its bombs flies. */                  \
    F(velm_s28_has_bomb_in_flight, 0x801C4558, 0x54)                       \
    /* a0 object record: velocity x and z from speed and heading. */       \
    F(velm_s28_heading_velocity, 0x801C52E0, 0x70)                         \
    /* a0 actor record, a1 player (s16). */                                \
    F(velm_s28_band_clamp, 0x801C5350, 0x204)                              \
    /* a0 actor record, a1 action. */                                      \
    F(velm_s28_mini_801C5720, 0x801C5720, 0x20C)                           \
    /* a0 player (s16), a1 actor record, a2 its player record. */          \
    F(velm_s28_actor_anim_events, 0x801C592C, 0xE8)                        \
    /* a0 actor record, a1 its player record, a2 player. */                \
    F(velm_s28_throw_input, 0x801C66C0, 0x158)                             \
    /* a0 player (s16). */                                                 \
    F(velm_s28_mini_801C6CEC, 0x801C6CEC, 0x380)

VELM_SECTION_FUNCTIONS(section28, VELM_SECTION28_PLAYER_ACTOR)
