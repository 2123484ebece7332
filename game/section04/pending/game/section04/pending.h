#pragma once
// Section 4's kind routines that are not translated yet (game/pending_function.h): the kind table
// names them by these addresses until their code moves into a job table.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION04_PENDING(X)

VELM_PENDING_FUNCTIONS(section04, VELM_SECTION04_PENDING)
