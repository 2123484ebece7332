#pragma once
// The routines section 4's kinds share with the other slot-A overlays (game/stage_overlays), at
// this overlay's addresses, and its group spawn routines.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/section03/object_update.h"
#include "game/stage_overlays/enemy_frame.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION04_SHARED_ROUTINES(F, ALIAS)                   \
    F(velm_s4_kind341_spawn, 0x8021D6D0, 0x80)                     \
    F(velm_s4_kind342_spawn, 0x8021E334, 0x80)                     \
    F(velm_s4_kind346_spawn, 0x80222AC8, 0x98)                     \
    F(velm_s4_kind347_spawn, 0x802237D4, 0x80)                     \
    ALIAS(velm_enemy_contact_standard, 0x8021D750, 0x68)           \
    ALIAS(velm_enemy_contact_standard, 0x8021E3B4, 0x68)           \
    ALIAS(velm_enemy_contact_standard, 0x8021F1D0, 0x64)           \
    ALIAS(velm_enemy_contact_standard, 0x8021FBFC, 0x64)           \
    ALIAS(velm_enemy_contact_dies_on_touch, 0x802208D0, 0x78)      \
    ALIAS(velm_enemy_contact_dies_on_touch, 0x80222478, 0x78)      \
    ALIAS(velm_enemy_dying_shake, 0x8021E1BC, 0xE0)                \
    ALIAS(velm_enemy_dying_shake, 0x8021EB9C, 0xE0)                \
    ALIAS(velm_enemy_dying_shake, 0x80223668, 0xE0)                \
    ALIAS(velm_enemy_dying_shake, 0x802242AC, 0xE0)                \
    ALIAS(velm_current_object_clear_and_destroy, 0x80220C98, 0x38) \
    ALIAS(velm_current_object_clear_and_destroy, 0x80222A3C, 0x38) \
    ALIAS(velm_current_object_destroy_with_drop, 0x8021F020, 0x24) \
    ALIAS(velm_do_nothing, 0x8021ECFC, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021F098, 0x8)                        \
    ALIAS(velm_do_nothing, 0x8021F0A0, 0x8)                        \
    ALIAS(velm_do_nothing, 0x802208C8, 0x8)                        \
    ALIAS(velm_do_nothing, 0x80222470, 0x8)

VELM_SECTION_FUNCTIONS(section04, VELM_SECTION04_SHARED_ROUTINES)
