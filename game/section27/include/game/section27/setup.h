#pragma once
// The set-up steps of the board: the panel order all four players share, the cursor steps'
// reset and the camera over the lanes; and the camera's pad adjustment no routine calls.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION27_SETUP(F, ALIAS)                         \
    F(velm_s27_panel_order_shuffle, 0x801C39EC, 0xFC)          \
    /* a0 player p. */                                         \
    F(velm_s27_cursor_step_reset, 0x801C5B14, 0x28)            \
    /* a0 camera record, a1 controller n; nothing calls it. */ \
    F(velm_s27_camera_pad_adjust, 0x801C64F0, 0x200)           \
    /* a0 camera n. */                                         \
    F(velm_s27_camera_setup, 0x801C66F0, 0x60)

VELM_SECTION_FUNCTIONS(section27, VELM_SECTION27_SETUP)
