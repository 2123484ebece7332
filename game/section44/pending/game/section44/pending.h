#pragma once
// Section 44's functions that built code names but that are not translated yet
// (game/pending_function.h): every routine of the overlay is translated, so the list is empty.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION44_PENDING(X)

VELM_PENDING_FUNCTIONS(section44, VELM_SECTION44_PENDING)
