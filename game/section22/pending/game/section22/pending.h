#pragma once
// Section 22's functions that built code names but that are not translated yet
// (game/pending_function.h): every routine of the section is translated, so the list is empty.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION22_PENDING(X)

VELM_PENDING_FUNCTIONS(section22, VELM_SECTION22_PENDING)
