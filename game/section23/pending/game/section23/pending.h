#pragma once
// Section 23's functions that built code names but that are not translated yet
// (game/pending_function.h): the routines the frame calls whose own jobs are still to come, and
// the copies of the section-21 minigame's routines, which stay that section's to translate.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION23_PENDING(X) X(velm_minigame_free_camera_control, 0x801C4A7C, "minigames of sections 21 and 22")

VELM_PENDING_FUNCTIONS(section23, VELM_SECTION23_PENDING)
