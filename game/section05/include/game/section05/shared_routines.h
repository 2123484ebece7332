#pragma once
// Section 5's group spawn routines, and the routines its kinds share with the other stage
// overlays (game/stage_overlays) and the world module, at this overlay's addresses.

#include "game/function_table.h"
#include "game/stage_overlays/slot_b_frame.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION05_SHARED_ROUTINES(F, ALIAS)                     \
    F(velm_s5_kind264_spawn, 0x8022D6D0, 0x80)                       \
    F(velm_s5_kind265_spawn, 0x8022DD10, 0x80)                       \
    F(velm_s5_kind272_spawn, 0x8022E5AC, 0xE0)                       \
    F(velm_s5_kind316_spawn, 0x8022F5C0, 0x98)                       \
    F(velm_s5_kind317_spawn, 0x80230008, 0x98)                       \
    F(velm_s5_kind374_spawn, 0x802303D8, 0x80)                       \
    F(velm_s5_kind375_spawn, 0x80230458, 0x80)                       \
    F(velm_s5_kind376_spawn, 0x802304D8, 0x80)                       \
    ALIAS(velm_enemy_contact_hurt_or_down, 0x8022D750, 0x64)         \
    ALIAS(velm_enemy_contact_hurt_or_down, 0x8022DD90, 0x64)         \
    ALIAS(velm_enemy_contact_hurt_or_down, 0x802300A0, 0x64)         \
    /* The empty routine at the head of kind 273's block, and the */ \
    /* contact routines of kinds 273 and 374 to 376. */              \
    ALIAS(velm_do_nothing, 0x8022F16C, 0x8)                          \
    ALIAS(velm_do_nothing, 0x8022F174, 0x8)                          \
    ALIAS(velm_do_nothing, 0x802306E0, 0x10)                         \
    /* Kind 316's idle state. */                                     \
    ALIAS(velm_current_object_start_once, 0x8022F6D4, 0x40)

VELM_SECTION_FUNCTIONS(section05, VELM_SECTION05_SHARED_ROUTINES)
