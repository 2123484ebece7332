#pragma once
// Section 34's functions that built code names but that are not translated yet
// (game/pending_function.h): the creature's state 8.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION34_PENDING(X) \
    X(velm_s34_remaining_80226254, 0x80226254, "Stage overlays, main-creature overlays 34 and 38")

VELM_PENDING_FUNCTIONS(section34, VELM_SECTION34_PENDING)
