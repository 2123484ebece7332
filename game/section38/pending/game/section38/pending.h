#pragma once
// Section 38's functions that built code names but that are not translated yet
// (game/pending_function.h): the creature's state 8.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION38_PENDING(X) \
    X(velm_s38_remaining_80225900, 0x80225900, "Stage overlays, main-creature overlays 34 and 38")

VELM_PENDING_FUNCTIONS(section38, VELM_SECTION38_PENDING)
