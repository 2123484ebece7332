#pragma once
// Section 24's functions that built code names but that are not translated yet
// (game/pending_function.h): the leave routine that starts the code, and the minigame's entry,
// processes, phases, drawing and the actor's command states beside the translated actor motion.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION24_PENDING(X)                                                  \
    X(velm_s24_leave, 0x801C3680, "minigames of sections 23 and 24")               \
    X(velm_s24_camera_results_zoom, 0x801C3FCC, "minigames of sections 23 and 24") \
    X(velm_s24_actor_create, 0x801C6BAC, "minigames of sections 23 and 24")        \
    X(velm_s24_entry, 0x801C9800, "minigames of sections 23 and 24")

VELM_PENDING_FUNCTIONS(section24, VELM_SECTION24_PENDING)
// The routines as the actor's side of the game names them.
VELM_PENDING_NAME_ALIAS(section24, velm_s24_camera_result_step, velm_s24_camera_results_zoom)
