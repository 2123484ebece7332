#pragma once
// Game mode 35, the player-count screen: controller 0 chooses how many people play, which the
// game state keeps with a computer flag per player, then the screen leads on to the character
// screen or back to the menu.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION20_PLAYER_COUNT_SCREEN(F, ALIAS) \
    /* a0 low halfword nonzero: forward, 0: back. */ \
    F(velm_mode35_leave, 0x801BD250, 0x104)          \
    F(velm_mode35_store_choice, 0x801BD354, 0x8C)    \
    F(velm_mode35_load_images, 0x801BD3E0, 0x90)     \
    F(velm_mode35_init, 0x801BD470, 0x110)           \
    F(velm_mode35_init_call, 0x801BD580, 0x1C)       \
    ALIAS(velm_mode35_init_call, 0x801BD59C, 0x1C)   \
    F(velm_mode35_update, 0x801BD5B8, 0x1F0)         \
    F(velm_mode35_draw, 0x801BD7A8, 0x528)           \
    F(velm_mode35_entry, 0x801BDCD0, 0x190)

VELM_SECTION_FUNCTIONS(section20, VELM_SECTION20_PLAYER_COUNT_SCREEN)
