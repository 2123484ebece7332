#pragma once
// The world's two debug pages of live values printed over the picture: the player's and the
// camera's.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION03_DEBUG_TEXT_PAGES(F, ALIAS)          \
    F(velm_debug_page_player, 0x801CADB8, 0x1C8)           \
    F(velm_debug_page_camera, 0x801CAF80, 0x18C)           \
    /* a0 page: 0 none, 1 the player's, 2 the camera's. */ \
    F(velm_debug_pages_draw, 0x801CB10C, 0x74)

VELM_SECTION_FUNCTIONS(section03, VELM_SECTION03_DEBUG_TEXT_PAGES)
