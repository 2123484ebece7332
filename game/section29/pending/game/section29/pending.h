#pragma once
// Section 29's functions that are not translated yet (game/pending_function.h): each answers at
// its address through a stand-in until its job is built; the sizes of the translated functions
// end where these begin.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION29_PENDING(X)                                                    \
    X(velm_s29_draw_filled_rect, 0x801C3CC0, "Minigames of sections 27 and 29")      \
    X(velm_s29_stage_create, 0x801C4B04, "Minigames of sections 27 and 29")          \
    X(velm_s29_stage_draw, 0x801C4B70, "Minigames of sections 27 and 29")            \
    X(velm_s29_figure_setup, 0x801C4D10, "Minigames of sections 27 and 29")          \
    X(velm_s29_figure_draw, 0x801C5364, "Minigames of sections 27 and 29")           \
    X(velm_s29_mini_801C53D4, 0x801C53D4, "Minigames of sections 27 and 29")         \
    X(velm_s29_companion_draw, 0x801C561C, "Minigames of sections 27 and 29")        \
    X(velm_s29_lane_object_setup, 0x801C566C, "Minigames of sections 27 and 29")     \
    X(velm_s29_lane_object_draw, 0x801C5754, "Minigames of sections 27 and 29")      \
    X(velm_s29_panels_setup, 0x801C57A4, "Minigames of sections 27 and 29")          \
    X(velm_s29_panels_draw, 0x801C5B58, "Minigames of sections 27 and 29")           \
    X(velm_s29_throw_object_draw, 0x801C5FE0, "Minigames of sections 27 and 29")     \
    X(velm_s29_cursor_setup, 0x801C6090, "Minigames of sections 27 and 29")          \
    X(velm_s29_cursor_draw, 0x801C6820, "Minigames of sections 27 and 29")           \
    X(velm_s29_score_images_load, 0x801C6880, "Minigames of sections 27 and 29")     \
    X(velm_s29_score_draw, 0x801C6918, "Minigames of sections 27 and 29")            \
    X(velm_s29_penalty_objects_setup, 0x801C6F28, "Minigames of sections 27 and 29") \
    X(velm_s29_penalty_numbers_draw, 0x801C7068, "Minigames of sections 27 and 29")  \
    X(velm_s29_setup, 0x801C7410, "Minigames of sections 27 and 29")                 \
    X(velm_s29_setup_stub, 0x801C74D0, "Minigames of sections 27 and 29")            \
    X(velm_s29_draw, 0x801C7864, "Minigames of sections 27 and 29")                  \
    X(velm_s29_entry, 0x801C79D4, "Minigames of sections 27 and 29")

VELM_PENDING_FUNCTIONS(section29, VELM_SECTION29_PENDING)
