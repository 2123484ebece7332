#pragma once
// The routines section 7's kinds share with the other slot-A overlays (game/stage_overlays), at
// this overlay's addresses, and its group spawn routines.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/stage_overlays/enemy_frame.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION07_SHARED_ROUTINES(F, ALIAS)                   \
    F(velm_s7_kind360_spawn, 0x8021E714, 0x80)                     \
    F(velm_s7_kind362_spawn, 0x8021F7DC, 0x98)                     \
    ALIAS(velm_enemy_contact_standard, 0x8021E794, 0x64)           \
    ALIAS(velm_enemy_contact_standard, 0x8021F874, 0x64)           \
    ALIAS(velm_current_object_clear_and_destroy, 0x80220790, 0x38) \
    ALIAS(velm_do_nothing, 0x8021F4A8, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021F4B0, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021F66C, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021F674, 0x8)                        \
    ALIAS(velm_do_nothing, 0x802205D0, 0x8)                        \
    ALIAS(velm_do_nothing, 0x80223870, 0x8)                        \
    ALIAS(velm_do_nothing, 0x80223878, 0x8)

VELM_SECTION_FUNCTIONS(section07, VELM_SECTION07_SHARED_ROUTINES)
