#pragma once
// Routines of the section-23 minigame whose code the section-24 minigame runs as well: one host
// function answers at both sections' addresses (section 24 lists its own address as an alias).
// And the two object draws and the pad-steered camera of the section-21 minigame, whose copies
// this section holds.

#include "game/function_table.h"
#include "game/section21/object_drawing.h"
#include "game/section21/view_cameras.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION23_SHARED_ROUTINES(F, ALIAS)                 \
    F(velm_s23_load_count_digits, 0x801C3E50, 0x1C)              \
    /* a0 effect slot. */                                        \
    F(velm_minigame_draw_object_mode2_sprite, 0x801C4ECC, 0x10C) \
    /* a0 effect slot. */                                        \
    F(velm_minigame_draw_object_mode2_anchor, 0x801C5820, 0x100) \
    ALIAS(velm_minigame_draw_object_mode1, 0x801C72CC, 0xF8)     \
    ALIAS(velm_minigame_draw_object_mode2, 0x801C73C4, 0x9C)     \
    ALIAS(velm_minigame_camera_pad_orbit, 0x801C4A7C, 0x138)

VELM_SECTION_FUNCTIONS(section23, VELM_SECTION23_SHARED_ROUTINES)

// The section-23 minigame's own description names the pad-steered camera so.
inline constexpr guest_func velm_minigame_free_camera_control = velm_minigame_camera_pad_orbit;
