#pragma once
// The routines of other sections whose copies this section holds: the two object draws and the
// pad-steered camera of the section-21 minigame, the count digits' load (the set-up's
// velm_minigame_large_digits2_setup) and the two object draws of the section-23 minigame, section
// 2's showcase draw and section 0's empty routine. One host function answers at every copy's
// address. Nothing of the minigame calls the showcase draw, the camera or the empty routine; the
// section's code holds them all the same.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section02/ending_scene.h"
#include "game/section21/object_drawing.h"
#include "game/section21/view_cameras.h"
#include "game/section23/shared_routines.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION24_SHARED_ROUTINES(F, ALIAS)                     \
    ALIAS(velm_s23_load_count_digits, 0x801C3BD0, 0x1C)              \
    ALIAS(velm_do_nothing, 0x801C3DD0, 0x8)                          \
    ALIAS(velm_menu_draw_showcase_object, 0x801C3DD8, 0x6C)          \
    /* velm_minigame_free_camera_control, as section 23 names it. */ \
    ALIAS(velm_minigame_camera_pad_orbit, 0x801C3E94, 0x138)         \
    ALIAS(velm_minigame_draw_object_mode2_sprite, 0x801C433C, 0x10C) \
    ALIAS(velm_minigame_draw_object_mode2_anchor, 0x801C5438, 0x100) \
    ALIAS(velm_minigame_draw_object_mode1, 0x801C8CCC, 0xF8)         \
    ALIAS(velm_minigame_draw_object_mode2, 0x801C8DC4, 0x9C)

VELM_SECTION_FUNCTIONS(section24, VELM_SECTION24_SHARED_ROUTINES)
