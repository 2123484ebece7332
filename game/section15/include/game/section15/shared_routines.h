#pragma once
// The routines section 15's kinds share with the other slot-A overlays (game/stage_overlays), at
// this overlay's addresses, and its group spawn routines.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section03/object_update.h"
#include "game/stage_overlays/enemy_frame.h"

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION15_SHARED_ROUTINES(F, ALIAS)                   \
    F(velm_s15_kind332_spawn, 0x8021EA14, 0x80)                    \
    F(velm_s15_kind334_spawn, 0x8021FBBC, 0x98)                    \
    F(velm_s15_kind337_spawn, 0x80221BD4, 0x98)                    \
    ALIAS(velm_enemy_contact_standard, 0x8021D7A8, 0x64)           \
    ALIAS(velm_enemy_contact_standard, 0x8021E3C8, 0x64)           \
    ALIAS(velm_enemy_contact_standard, 0x8021EA94, 0x64)           \
    ALIAS(velm_enemy_contact_standard, 0x8021FC54, 0x64)           \
    ALIAS(velm_enemy_contact_standard, 0x80220A4C, 0x64)           \
    ALIAS(velm_enemy_contact_standard, 0x8022105C, 0x64)           \
    ALIAS(velm_enemy_contact_standard, 0x80222D90, 0x64)           \
    ALIAS(velm_enemy_contact_standard, 0x80223558, 0x64)           \
    ALIAS(velm_enemy_contact_dies_on_touch, 0x8021F670, 0x78)      \
    ALIAS(velm_current_object_clear_and_destroy, 0x8021FB30, 0x38) \
    ALIAS(velm_current_object_clear_and_destroy, 0x80220F1C, 0x38) \
    ALIAS(velm_current_object_clear_and_destroy, 0x80223988, 0x38) \
    ALIAS(velm_current_object_destroy_with_drop, 0x80222C50, 0x24) \
    ALIAS(velm_do_nothing, 0x8021F668, 0x8)                        \
    ALIAS(velm_do_nothing, 0x80220A44, 0x8)                        \
    ALIAS(velm_do_nothing, 0x80222B38, 0x8)                        \
    ALIAS(velm_do_nothing, 0x80222B40, 0x8)                        \
    ALIAS(velm_do_nothing, 0x80223550, 0x8)

VELM_SECTION_FUNCTIONS(section15, VELM_SECTION15_SHARED_ROUTINES)
