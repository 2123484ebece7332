#pragma once
// Game mode 37, the minigame selection screen: a cursor over nine entries, locked ones bought with
// item 3 (and the game saved at once), an options screen for an unlocked one, and the start of the
// chosen minigame's mode; and the record-time digits its drawing shows.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION20_SELECTION_SCREEN(F, ALIAS)        \
    /* a0 low halfword 0: leave, nonzero: start. */      \
    F(velm_s20_mini_801BEF70, 0x801BEF70, 0x168)         \
    F(velm_mode37_load_images, 0x801BF0D8, 0x90)         \
    F(velm_s20_mini_801BF168, 0x801BF168, 0x130)         \
    F(velm_mode37_init_call, 0x801BF298, 0x1C)           \
    ALIAS(velm_mode37_init_call, 0x801BF2B4, 0x1C)       \
    F(velm_mode37_store_choice, 0x801BF2D0, 0x80)        \
    F(velm_mode37_select_input, 0x801BF350, 0x350)       \
    F(velm_mode37_options_input_full, 0x801BF6A0, 0x11C) \
    F(velm_mode37_options_input_short, 0x801BF7BC, 0xBC) \
    F(velm_mode37_options_input, 0x801BF878, 0x54)       \
    F(velm_mode37_update, 0x801BF8CC, 0x214)             \
    F(velm_mode37_call_list_a, 0x801BFF38, 0x2C)         \
    F(velm_mode37_call_list_b, 0x801BFF64, 0x2C)         \
    /* a0 time in ticks of 1/20 s. */                    \
    F(velm_mode37_time_to_digits, 0x801BFFBC, 0xD0)      \
    F(velm_mode37_digits_reset, 0x801C0868, 0x3C)        \
    F(velm_mode37_entry, 0x801C1CD0, 0x1C0)

VELM_SECTION_FUNCTIONS(section20, VELM_SECTION20_SELECTION_SCREEN)
