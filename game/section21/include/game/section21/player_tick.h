#pragma once
// A racer's tick: the phase's preamble, the driving steps, the animations, the skid and dust
// effects, the steering pose of the body model and the engine pitch.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION21_PLAYER_TICK(F, ALIAS)     \
    /* a0 player n (0..3), a1 the body. */       \
    F(velm_s21_mini_801C8AB4, 0x801C8AB4, 0x1C0) \
    /* a0 player k (1..4). */                    \
    F(velm_s21_player_tick, 0x801C8C74, 0x3B0)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_PLAYER_TICK)
