#pragma once
// The shared panels' turning: once a frame every panel turns by its step, makes the opening half
// turn at the start of the play and turns over when a throw lands on it.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION29_PANELS(F, ALIAS) F(velm_s29_panels_turn, 0x801C59E4, 0x174)

VELM_SECTION_FUNCTIONS(section29, VELM_SECTION29_PANELS)
