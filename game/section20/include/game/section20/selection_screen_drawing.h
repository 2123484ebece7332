#pragma once
// Game mode 37's drawing: the selection screen with its purchase dialogue, and the options screen
// with its two-variant panel or information panel and the entries' record times.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION20_SELECTION_SCREEN_DRAWING(F, ALIAS) \
    F(velm_mode37_draw_select, 0x801C008C, 0x7DC)         \
    F(velm_mode37_draw_pair_panel, 0x801C08A4, 0x788)     \
    F(velm_s20_mini_801C102C, 0x801C102C, 0x814)          \
    F(velm_mode37_draw_options, 0x801C1840, 0x39C)        \
    F(velm_mode37_draw, 0x801C1BDC, 0xF4)

VELM_SECTION_FUNCTIONS(section20, VELM_SECTION20_SELECTION_SCREEN_DRAWING)
