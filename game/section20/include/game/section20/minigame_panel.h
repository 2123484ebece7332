#pragma once
// The common draw every minigame ends its frame with, which shows the pause panel with its menu
// and quit confirmation while the minigame is paused, the panel itself, and two display-list
// routines no routine calls: a dimmed box and the square variant of the sprite routine.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION20_MINIGAME_PANEL(F, ALIAS)                                                     \
    /* a0 s, a1 t, a2 x, a3 y (float bits); stack: n, image width, unread, texels, palette. */      \
    F(velm_minigame_square_sprite_draw, 0x801B95F4, 0x410)                                          \
    /* a0 nonzero: a1 left, a2 top, a3 right, stack bottom; a0 0: a3 and stack width and height. */ \
    F(velm_minigame_draw_panel, 0x801BBBA4, 0xAEC)                                                  \
    /* a0 x0, a1 y0, a2 x1, a3 y1, stack alpha. */                                                  \
    F(velm_minigame_draw_box, 0x801BC690, 0x198)                                                    \
    F(velm_minigame_draw_pause_menu, 0x801BCD58, 0x3F0)

VELM_SECTION_FUNCTIONS(section20, VELM_SECTION20_MINIGAME_PANEL)
