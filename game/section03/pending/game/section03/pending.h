#pragma once
// Section 3's functions that built code names but that are not translated yet
// (game/pending_function.h): a caller in any section names one by game::section03::fn::<name>.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION03_PENDING(X) X(velm_spawn_editor_entry, 0x801F9DC4, "spawn editor")

VELM_PENDING_FUNCTIONS(section03, VELM_SECTION03_PENDING)
