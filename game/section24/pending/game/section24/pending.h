#pragma once
// Section 24's functions that built code names but that are not translated yet
// (game/pending_function.h): every routine the minigame calls is translated, so the list is empty.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION24_PENDING(X)

VELM_PENDING_FUNCTIONS(section24, VELM_SECTION24_PENDING)
