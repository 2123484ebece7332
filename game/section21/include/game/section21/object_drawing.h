#pragma once
// One object of the object table drawn in either model draw mode within the draw distance of the
// view point. The minigames of sections 22 to 24 hold the same two routines; one implementation
// answers at every one of their addresses.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section02/ending_scene.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION21_OBJECT_DRAWING(F, ALIAS)             \
    ALIAS(velm_do_nothing, 0x801C5584, 0x8)                 \
    ALIAS(velm_menu_draw_showcase_object, 0x801C558C, 0x6C) \
    /* a0 object slot. */                                   \
    F(velm_minigame_draw_object_mode1, 0x801C9024, 0xF8)    \
    /* a0 object slot. */                                   \
    F(velm_minigame_draw_object_mode2, 0x801C911C, 0x9C)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_OBJECT_DRAWING)
