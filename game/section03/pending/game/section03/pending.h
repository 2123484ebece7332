#pragma once
// Section 3's functions that built code names but that are not translated yet
// (game/pending_function.h): every one of them is translated, so the list is empty.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION03_PENDING(X)

VELM_PENDING_FUNCTIONS(section03, VELM_SECTION03_PENDING)
