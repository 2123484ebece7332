#pragma once
// Section 16's group spawn routines of the kinds whose spawn sets little, and the routines its kinds
// share with the other stage overlays (game/stage_overlays), at this overlay's addresses.

#include "game/function_table.h"
#include "game/stage_overlays/slot_b_frame.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION16_SHARED_ROUTINES(F, ALIAS)                     \
    F(velm_s16_kind325_spawn, 0x8022D6D0, 0x80)                      \
    F(velm_s16_kind512_spawn, 0x8022D98C, 0x80)                      \
    F(velm_s16_kind366_spawn, 0x8022DF88, 0xA0)                      \
    F(velm_s16_kind367_spawn, 0x8022ED84, 0xEC)                      \
    F(velm_s16_kind368_spawn, 0x8022EEC8, 0xA0)                      \
    F(velm_s16_kind385_spawn, 0x802308CC, 0xA8)                      \
    F(velm_s16_kind386_spawn, 0x80230BD4, 0x94)                      \
    F(velm_s16_kind392_spawn, 0x80230F1C, 0x80)                      \
    F(velm_s16_kind398_spawn, 0x80231468, 0xD0)                      \
    ALIAS(velm_enemy_contact_hurt_or_down, 0x8022E028, 0x64)         \
    ALIAS(velm_enemy_contact_hurt_or_down, 0x8022EF68, 0x64)         \
    ALIAS(velm_enemy_contact_hurt_or_down, 0x80230244, 0x64)         \
    ALIAS(velm_enemy_contact_hurt_or_down_b, 0x80231538, 0x68)       \
    ALIAS(velm_enemy_contact_hurt_or_down_code3, 0x80230614, 0x78)   \
    ALIAS(velm_enemy_contact_down_code3, 0x8022FE4C, 0x64)           \
    ALIAS(velm_current_object_clear_and_destroy, 0x80230048, 0x38)   \
    ALIAS(velm_current_object_destroy_with_effect, 0x80230838, 0x40) \
    /* The contact routines of the kinds that ignore contacts. */    \
    ALIAS(velm_do_nothing, 0x8022D750, 0x8)                          \
    ALIAS(velm_do_nothing, 0x8022DA0C, 0x8)                          \
    ALIAS(velm_do_nothing, 0x802305C4, 0x8)                          \
    ALIAS(velm_do_nothing, 0x80230974, 0x8)                          \
    ALIAS(velm_do_nothing, 0x80230C68, 0x8)                          \
    ALIAS(velm_do_nothing, 0x802311E0, 0x8)                          \
    /* The spawn routines of the kinds only other objects make. */   \
    ALIAS(velm_do_nothing, 0x8022FE44, 0x8)                          \
    ALIAS(velm_do_nothing, 0x802305BC, 0x8)                          \
    ALIAS(velm_do_nothing, 0x8023060C, 0x8)                          \
    /* Entries no routine of the section calls. */                   \
    ALIAS(velm_do_nothing, 0x802305CC, 0x8)                          \
    ALIAS(velm_do_nothing, 0x80230C70, 0x8)                          \
    ALIAS(velm_do_nothing, 0x802313E0, 0x8)

VELM_SECTION_FUNCTIONS(section16, VELM_SECTION16_SHARED_ROUTINES)
