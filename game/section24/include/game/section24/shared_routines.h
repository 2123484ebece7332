#pragma once
// The two object draws of the section-21 minigame, whose copies this section holds for the actor,
// and the count digits' load and the two object draws of the section-23 minigame it draws its
// shots and bursts with: one host function answers at both sections' addresses.

#include "game/function_table.h"
#include "game/section21/object_drawing.h"
#include "game/section23/shared_routines.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_SHARED_ROUTINES(F, ALIAS)                     \
    ALIAS(velm_s23_load_count_digits, 0x801C3BD0, 0x1C)              \
    ALIAS(velm_minigame_draw_object_mode2_sprite, 0x801C433C, 0x10C) \
    ALIAS(velm_minigame_draw_object_mode2_anchor, 0x801C5438, 0x100) \
    ALIAS(velm_minigame_draw_object_mode1, 0x801C8CCC, 0xF8)         \
    ALIAS(velm_minigame_draw_object_mode2, 0x801C8DC4, 0x9C)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_SHARED_ROUTINES)
