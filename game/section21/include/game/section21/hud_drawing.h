#pragma once
// The race's HUD over the four views, drawn once a frame: the course picture, the clocks and lap
// displays, the positions and places, the start countdown, the map markers and the player icons.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION21_HUD_DRAWING(F, ALIAS)         \
    F(velm_s21_draw_player_icons, 0x801C3700, 0x1F8) \
    F(velm_s21_draw_course_image, 0x801C39DC, 0xC8)  \
    F(velm_s21_draw_times, 0x801C3FE0, 0x4E4)        \
    F(velm_s21_draw_places, 0x801C4590, 0x19C)       \
    F(velm_s21_draw_countdown, 0x801C494C, 0x16C)    \
    F(velm_s21_draw_map_markers, 0x801C4BE4, 0x140)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_HUD_DRAWING)
