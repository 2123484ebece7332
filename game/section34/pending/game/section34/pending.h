#pragma once
// Section 34's functions that built code names but that are not translated yet
// (game/pending_function.h): every one of its routines is translated, so the list is empty.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION34_PENDING(X)

VELM_PENDING_FUNCTIONS(section34, VELM_SECTION34_PENDING)
