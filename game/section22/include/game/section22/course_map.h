#pragma once
// A course map with a marker per player, which the section holds but nothing calls.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION22_COURSE_MAP(F, ALIAS)         \
    F(velm_s22_course_map_init, 0x801C3AF4, 0x90)   \
    F(velm_s22_course_map_draw, 0x801C3B84, 0x8C)   \
    F(velm_s22_map_markers_init, 0x801C3C10, 0x124) \
    F(velm_s22_map_markers_draw, 0x801C3D34, 0x154)

VELM_SECTION_FUNCTIONS(section22, VELM_SECTION22_COURSE_MAP)
