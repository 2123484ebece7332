#pragma once
// Section 27's functions that are not translated yet (game/pending_function.h): each answers at
// its address through a stand-in until its job is built; the sizes of the translated functions
// end where these begin.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION27_PENDING(X)                                                \
    X(velm_s27_stage_create, 0x801C4430, "Minigames of sections 27 and 29")      \
    X(velm_s27_stage_draw, 0x801C44E0, "Minigames of sections 27 and 29")        \
    X(velm_s27_figure_setup, 0x801C4680, "Minigames of sections 27 and 29")      \
    X(velm_s27_figure_draw, 0x801C4CB0, "Minigames of sections 27 and 29")       \
    X(velm_s27_mini_801C4D20, 0x801C4D20, "Minigames of sections 27 and 29")     \
    X(velm_s27_companion_draw, 0x801C4F74, "Minigames of sections 27 and 29")    \
    X(velm_s27_lane_object_setup, 0x801C4FC4, "Minigames of sections 27 and 29") \
    X(velm_s27_lane_object_draw, 0x801C50AC, "Minigames of sections 27 and 29")  \
    X(velm_s27_panels_setup, 0x801C50FC, "Minigames of sections 27 and 29")      \
    X(velm_s27_panels_draw, 0x801C55C8, "Minigames of sections 27 and 29")       \
    X(velm_s27_throw_object_draw, 0x801C5A94, "Minigames of sections 27 and 29") \
    X(velm_s27_cursor_setup, 0x801C5B3C, "Minigames of sections 27 and 29")      \
    X(velm_s27_cursor_draw, 0x801C6490, "Minigames of sections 27 and 29")       \
    X(velm_s27_setup, 0x801C6750, "Minigames of sections 27 and 29")             \
    X(velm_s27_setup_stub, 0x801C680C, "Minigames of sections 27 and 29")        \
    X(velm_s27_draw, 0x801C6B90, "Minigames of sections 27 and 29")              \
    X(velm_s27_entry, 0x801C6CC4, "Minigames of sections 27 and 29")

VELM_PENDING_FUNCTIONS(section27, VELM_SECTION27_PENDING)
