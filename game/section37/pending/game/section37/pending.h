#pragma once
// Section 37's functions that built code names but that are not translated yet
// (game/pending_function.h): the creature's alternate-body state.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION37_PENDING(X) \
    X(velm_s37_remaining_8022019C, 0x8022019C, "Stage overlays, main-creature overlays 33, 35, 36, 37 and 39")

VELM_PENDING_FUNCTIONS(section37, VELM_SECTION37_PENDING)
