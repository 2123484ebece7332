#pragma once
// Section 25's functions that built code names but that are not translated yet
// (game/pending_function.h): a caller in any section names one by game::section25::fn::<name>.

#include "game/pending_function.h"

// name, guest address, the subsystem that will translate it
#define VELM_SECTION25_PENDING(X)                                                       \
    X(velm_s25_draw_tiles, 0x801C5490, "minigames of sections 25 and 26")               \
    X(velm_s25_draw_reveal_tiles, 0x801C589C, "minigames of sections 25 and 26")        \
    X(velm_s25_draw_cursor, 0x801C5EC4, "minigames of sections 25 and 26")              \
    X(velm_s25_draw_player_icons, 0x801C61EC, "minigames of sections 25 and 26")        \
    X(velm_s25_draw_quadrant_background, 0x801C6448, "minigames of sections 25 and 26") \
    X(velm_s25_draw_hud_images, 0x801C6564, "minigames of sections 25 and 26")          \
    X(velm_s25_draw, 0x801C6A30, "minigames of sections 25 and 26")

VELM_PENDING_FUNCTIONS(section25, VELM_SECTION25_PENDING)
