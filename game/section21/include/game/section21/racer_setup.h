#pragma once
// The racers at the start: each player's body with its character's models and icons on the
// course's start grid, its reset record, and the shadow under the body.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION21_RACER_SETUP(F, ALIAS)      \
    /* a0 player k (1..4). */                     \
    F(velm_s21_shadow_create, 0x801C5C34, 0xA8)   \
    /* a0 player k (1..4), a1 the body. */        \
    F(velm_s21_shadow_draw_at, 0x801C5CDC, 0x240) \
    /* a0 player k (1..4). */                     \
    F(velm_s21_shadow_draw, 0x801C5F1C, 0x6C)     \
    /* a0 player n (0..3). */                     \
    F(velm_s21_player_reset, 0x801C5F88, 0x134)   \
    /* a0 player k (1..4), a1 character. */       \
    F(velm_s21_mini_801C60BC, 0x801C60BC, 0x640)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_RACER_SETUP)
