#pragma once
// The routines section 10's kinds share with the other slot-A overlays (game/stage_overlays), at
// this overlay's addresses.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/stage_overlays/enemy_frame.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION10_SHARED_ROUTINES(F, ALIAS)                   \
    ALIAS(velm_enemy_contact_standard, 0x8021E97C, 0x64)           \
    ALIAS(velm_enemy_contact_dies_on_touch, 0x8021F490, 0x78)      \
    ALIAS(velm_current_object_clear_and_destroy, 0x8021F7CC, 0x38) \
    ALIAS(velm_do_nothing, 0x8021E6B8, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021E6C0, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021F488, 0x8)

VELM_SECTION_FUNCTIONS(section10, VELM_SECTION10_SHARED_ROUTINES)
