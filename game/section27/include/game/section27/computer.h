#pragma once
// The computer players: each walks its cursor toward the panel with the number it must find next,
// one decision in five a wrong way at random, presses B on it and waits a little.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION27_COMPUTER(F, ALIAS)                             \
    /* a0 target panel t, a1 current panel k -> v0 direction code. */ \
    F(velm_s27_cpu_direction, 0x801C3AE8, 0xCC)                       \
    /* a0 player p, a1 the panel k under its cursor. */               \
    F(velm_s27_mini_801C3E0C, 0x801C3E0C, 0x264)

VELM_SECTION_FUNCTIONS(section27, VELM_SECTION27_COMPUTER)
