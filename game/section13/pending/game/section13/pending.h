#pragma once
// Section 13's functions that built code names but that are not translated yet
// (game/pending_function.h): every one of its kind routines is translated, so the list is empty.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION13_PENDING(X)

VELM_PENDING_FUNCTIONS(section13, VELM_SECTION13_PENDING)
