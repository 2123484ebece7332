#pragma once
// The computer players: each play tick a computer wanders inside its platform, dodges the other
// players' bombs and blasts, and picks a player in reach of one of its two throws, through the
// same stick pair and throw request that a human's input gives.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION28_COMPUTER_PLAYERS(F, ALIAS)                                             \
    /* -> v0 1 when every player is knocked out or a computer. */                             \
    F(velm_s28_no_human_in_play, 0x801C378C, 0x40)                                            \
    /* -> v0 1 when two or more computers are still in play. */                               \
    F(velm_s28_two_cpus_in_play, 0x801C37CC, 0x40)                                            \
    /* a0 object record -> f0 a heading, whole degrees, whose probe stays on the platform. */ \
    F(velm_s28_cpu_wander_heading, 0x801C5554, 0x1CC)                                         \
    /* a0 from object, a1 to object -> f0 heading in degrees. */                              \
    F(velm_s28_heading_to, 0x801C5A14, 0x30)                                                  \
    /* a0, a1 objects, a2 radius (float bits) -> v0 1 when closer than the radius. */         \
    F(velm_s28_within_range, 0x801C5A44, 0x54)                                                \
    /* f12 step, f14 vertical speed, a2 gravity (float bits) -> f0 reach. */                  \
    F(velm_s28_throw_reach, 0x801C5A98, 0x60)                                                 \
    /* a0 thrower, a1 target, a2 1 strong / 0 weak -> v0 1 in that throw's band. */           \
    F(velm_s28_in_throw_band, 0x801C5AF8, 0xCC)                                               \
    /* a0 player state, a1 object record, a3 player -> v0 1 when a target was chosen. */      \
    F(velm_s28_cpu_pick_target, 0x801C5BC4, 0x1B0)                                            \
    /* a0 player state, a1 object record, a3 player -> v0 1 when a bomb dodge starts. */      \
    F(velm_s28_cpu_dodge, 0x801C5E88, 0x20C)                                                  \
    /* a0 player state, a1 object record, a2 work block, a3 player. */                        \
    F(velm_s28_cpu_think, 0x801C62D4, 0x1D0)

VELM_SECTION_FUNCTIONS(section28, VELM_SECTION28_COMPUTER_PLAYERS)
