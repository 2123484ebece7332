#pragma once
// The flying objects of the battle: bombs and their shadows fly one ballistic path; a landed bomb
// becomes a blast, which grows, fades and is removed. The object pass runs each kind's routine.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION28_FLYING_OBJECTS(F, ALIAS)                                               \
    /* a0 work block: the ground velocity from speed, pitch and heading. */                   \
    F(velm_s28_flight_velocity, 0x801C4218, 0xB0)                                             \
    /* a0 object record, a1 work block: the position takes the velocity. */                   \
    F(velm_s28_flight_move, 0x801C4300, 0x34)                                                 \
    /* f12 x, f14 y, a2 z (float bits) -> v0 1 off the four platforms. */                     \
    F(velm_s28_off_platform, 0x801C4334, 0x168)                                               \
    /* a0 object record -> v0 1 when the flight has landed. */                                \
    F(velm_s28_flight_landed, 0x801C449C, 0x84)                                               \
    /* a0 object record, a1 work block. */                                                    \
    F(velm_s28_bomb_shadow_update, 0x801C46B4, 0xE0)                                          \
    /* f12 x, f14 y, a2 z (float bits), a3 owner -> v0 1 created, 0 no record or no block. */ \
    F(velm_s28_blast_spawn, 0x801C4940, 0x1B8)                                                \
    /* a0 object record, a1 work block. */                                                    \
    F(velm_s28_blast_update, 0x801C4AF8, 0xDC)                                                \
    /* a0 object record, a1 work block. */                                                    \
    F(velm_s28_bomb_update, 0x801C4D74, 0xB0)

VELM_SECTION_FUNCTIONS(section28, VELM_SECTION28_FLYING_OBJECTS)
