#pragma once
// A minigame's session: its start, which loads the pause pictures, and the pause machine every
// minigame update asks for each human player: pausing with START, the pause menu (continue or
// quit) and the quit confirmation.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION20_MINIGAME_PAUSE(F, ALIAS)             \
    /* a0 ignored. */                                       \
    F(velm_minigame_panel_images_load, 0x801BBAF4, 0x64)    \
    F(velm_minigame_panel_images_add_ref, 0x801BBB58, 0x4C) \
    F(velm_minigame_session_start, 0x801BC828, 0x2A4)       \
    F(velm_minigame_quit_confirm_input, 0x801BCACC, 0x128)  \
    F(velm_minigame_pause_menu_input, 0x801BCBF4, 0x120)    \
    /* a0 controller. */                                    \
    F(velm_minigame_pause_input, 0x801BCD14, 0x44)          \
    F(velm_minigame_is_paused, 0x801BD148, 0xC)             \
    /* a0 controller; v0 0 nothing, 1 paused, 2 quit. */    \
    F(velm_minigame_pause_check, 0x801BD154, 0xFC)

VELM_SECTION_FUNCTIONS(section20, VELM_SECTION20_MINIGAME_PAUSE)
