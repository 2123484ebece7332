#pragma once
// The set-up steps of the shared board: the three penalty numbers, the panels' values, the panel
// order, the cursor steps' reset and the camera over the board; and the camera's pad adjustment
// no routine calls.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION29_SETUP(F, ALIAS)                         \
    F(velm_s29_penalty_numbers_pick, 0x801C3ED0, 0x1C4)        \
    /* a0 number n 1..9 -> v0 its value: -n for a penalty. */  \
    F(velm_s29_panel_value, 0x801C4094, 0x6C)                  \
    F(velm_s29_panel_order_shuffle, 0x801C4100, 0xFC)          \
    /* a0 player p. */                                         \
    F(velm_s29_cursor_step_reset, 0x801C6060, 0x30)            \
    /* a0 camera record, a1 controller n; nothing calls it. */ \
    F(velm_s29_camera_pad_adjust, 0x801C71B8, 0x200)           \
    /* a0 camera n. */                                         \
    F(velm_s29_camera_setup, 0x801C73B8, 0x58)

VELM_SECTION_FUNCTIONS(section29, VELM_SECTION29_SETUP)
