#pragma once
// Section 2's functions that built code names but that are not translated yet
// (game/pending_function.h): a caller in any section names one by game::section02::fn::<name>.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION02_PENDING(X)                             \
    X(velm_ending_backdrop_step, 0x801C1380, "ending screen") \
    X(velm_ending_figure_step, 0x801C1874, "ending screen")   \
    X(velm_ending_init, 0x801C27E0, "ending screen")

VELM_PENDING_FUNCTIONS(section02, VELM_SECTION02_PENDING)
