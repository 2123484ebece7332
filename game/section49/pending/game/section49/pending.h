#pragma once
// Section 49's functions that built code names but that are not translated yet
// (game/pending_function.h): every routine the overlay's modes reach is translated.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION49_PENDING(X)

VELM_PENDING_FUNCTIONS(section49, VELM_SECTION49_PENDING)
