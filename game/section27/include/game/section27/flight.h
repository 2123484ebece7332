#pragma once
// The thrown objects: their flight each frame and their landing on the target panel, which
// gives the panel the state the throw's judgement chose.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION27_FLIGHT(F, ALIAS) \
    /* a0 player p. */                  \
    F(velm_s27_throw_flight, 0x801C5818, 0x27C)

VELM_SECTION_FUNCTIONS(section27, VELM_SECTION27_FLIGHT)
