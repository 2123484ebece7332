#pragma once
// The opening of every frame's display list: the depth and colour clears, the fixed commands each
// list starts with, the previous frame drawn over the screen, and the switch to another microcode.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION00_FRAME_BEGIN(F, ALIAS)                \
    F(velm_draw_previous_frame, 0x80028474, 0x214)          \
    F(velm_frame_clear_depth, 0x8002F594, 0x110)            \
    /* a0 clear flag, a1 red, a2 green, a3 blue (0-255). */ \
    F(velm_frame_set_color_image, 0x8002F6A4, 0x184)        \
    F(velm_frame_begin_display_list, 0x8002F828, 0x130)     \
    /* a0 microcode selector. */                            \
    F(velm_s0_remaining_8002F958, 0x8002F958, 0x4C8)

VELM_SECTION_FUNCTIONS(section00, VELM_SECTION00_FRAME_BEGIN)
