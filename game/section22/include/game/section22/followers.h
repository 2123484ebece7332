#pragma once
// The second model every player carries, spinning faster the harder the player drives.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION22_FOLLOWERS(F, ALIAS)            \
    /* a0 player n (1-4). */                          \
    F(velm_s22_follower_init, 0x801C5DB8, 0xBC)       \
    /* a0 player n (1-4). */                          \
    F(velm_s22_follower_update, 0x801C5E74, 0xC8)     \
    /* a0 player n (1-4). */                          \
    F(velm_s22_follower_draw_mode1, 0x801C5F3C, 0xF8) \
    /* a0 player n (1-4). */                          \
    F(velm_s22_follower_draw_mode2, 0x801C6034, 0x9C)

VELM_SECTION_FUNCTIONS(section22, VELM_SECTION22_FOLLOWERS)
