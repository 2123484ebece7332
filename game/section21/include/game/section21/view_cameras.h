#pragma once
// The orbit cameras of the race's four views: the start view, the zoom of the set-up's last
// ticks, the camera that swings behind the view's racer and the one that turns to the front of
// the winner. The pad-driven orbit is carried by the minigames of sections 21 to 24 alike and
// called by none of the race's routines.

#include "game/function_table.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION21_VIEW_CAMERAS(F, ALIAS)            \
    /* a0 camera, a1 controller. */                      \
    F(velm_minigame_camera_pad_orbit, 0x801C55F8, 0x138) \
    /* a0 camera. */                                     \
    F(velm_s21_camera_intro_zoom, 0x801C5730, 0x5C)      \
    /* a0 camera, a1 view n. */                          \
    F(velm_s21_camera_follow_behind, 0x801C578C, 0x17C)  \
    /* a0 camera, a1 view n. */                          \
    F(velm_s21_camera_turn_to_front, 0x801C5908, 0x198)  \
    /* a0 view n. */                                     \
    F(velm_s21_camera_start, 0x801C5AA0, 0xC4)

VELM_SECTION_FUNCTIONS(section21, VELM_SECTION21_VIEW_CAMERAS)
