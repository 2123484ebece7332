#pragma once
// Section 20's functions that built code names but that are not translated yet
// (game/pending_function.h).

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION20_PENDING(X) X(velm_mode37_draw, 0x801C1BDC, "minigame framework")

VELM_PENDING_FUNCTIONS(section20, VELM_SECTION20_PENDING)
