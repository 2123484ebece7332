#pragma once
// The four players' cameras: the zoom of the first phase, the camera that trails each player and
// the one that turns to the winner's front and pulls in; and the start view of each.

#include "game/function_table.h"
#include "game/section21/view_cameras.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION22_PLAYER_CAMERAS(F, ALIAS)              \
    /* a0 player i. */                                       \
    F(velm_s22_camera_init, 0x801C4F5C, 0x78)                \
    ALIAS(velm_minigame_camera_pad_orbit, 0x801C4FD4, 0x138) \
    /* a0 camera. */                                         \
    F(velm_s22_camera_zoom_in, 0x801C510C, 0xA4)             \
    /* a0 camera, a1 player i. */                            \
    F(velm_s22_camera_follow, 0x801C51B0, 0x17C)             \
    /* a0 camera, a1 player i. */                            \
    F(velm_s22_camera_follow_pull_in, 0x801C532C, 0x194)     \
    /* a0 player i. */                                       \
    F(velm_s22_mini_801C54C0, 0x801C54C0, 0xD0)

VELM_SECTION_FUNCTIONS(section22, VELM_SECTION22_PLAYER_CAMERAS)

// This minigame's description names the pad-steered camera of section 21 so.
inline constexpr guest_func velm_minigame_camera_pad_control = velm_minigame_camera_pad_orbit;
