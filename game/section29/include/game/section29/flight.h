#pragma once
// The thrown objects: their flight each frame and their landing, which scores the panel
// landed on and sets it turning.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION29_FLIGHT(F, ALIAS) \
    /* a0 player p. */                  \
    F(velm_s29_throw_flight, 0x801C5D84, 0x25C)

VELM_SECTION_FUNCTIONS(section29, VELM_SECTION29_FLIGHT)
