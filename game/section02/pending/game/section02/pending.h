#pragma once
// Section 2's functions that built code names but that are not translated yet
// (game/pending_function.h): a caller in any section names one by game::section02::fn::<name>.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION02_PENDING(X)

VELM_PENDING_FUNCTIONS(section02, VELM_SECTION02_PENDING)
