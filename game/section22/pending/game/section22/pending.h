#pragma once
// Section 22's functions that built code names but that are not translated yet
// (game/pending_function.h).

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION22_PENDING(X)                                               \
    X(velm_s22_course_map_init, 0x801C3AF4, "Minigames of sections 21 and 22")  \
    X(velm_s22_course_map_draw, 0x801C3B84, "Minigames of sections 21 and 22")  \
    X(velm_s22_map_markers_init, 0x801C3C10, "Minigames of sections 21 and 22") \
    X(velm_s22_map_markers_draw, 0x801C3D34, "Minigames of sections 21 and 22")

VELM_PENDING_FUNCTIONS(section22, VELM_SECTION22_PENDING)
