#pragma once
// Game mode 36, the character screen: each human player picks a free character, the computers
// pick theirs at random once the humans are done, and the four characters go into the game state
// before the screen leads on to the minigame selection.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION20_CHARACTER_SCREEN(F, ALIAS)                          \
    /* a0 low halfword nonzero: forward, 0: back. */                       \
    F(velm_mode36_leave, 0x801BDE60, 0xCC)                                 \
    /* a0 player: the choice moves to the other row where that is free. */ \
    F(velm_s20_mini_801BDF2C, 0x801BDF2C, 0x300)                           \
    F(velm_mode36_store_choice, 0x801BE22C, 0x4C)                          \
    F(velm_mode36_load_images, 0x801BE278, 0x90)                           \
    F(velm_mode36_init, 0x801BE308, 0xF0)                                  \
    F(velm_mode36_init_call, 0x801BE3F8, 0x1C)                             \
    ALIAS(velm_mode36_init_call, 0x801BE414, 0x1C)                         \
    F(velm_mode36_update, 0x801BE430, 0x560)                               \
    F(velm_mode36_draw, 0x801BE990, 0x4A4)                                 \
    F(velm_mode36_entry, 0x801BEE34, 0x13C)

VELM_SECTION_FUNCTIONS(section20, VELM_SECTION20_CHARACTER_SCREEN)
