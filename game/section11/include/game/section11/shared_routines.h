#pragma once
// Section 11's group spawn routines, and the routines its kinds
// share with the other stage overlays (game/stage_overlays), at this overlay's addresses.

#include "game/function_table.h"
#include "game/stage_overlays/slot_b_frame.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION11_SHARED_ROUTINES(F, ALIAS)             \
    F(velm_s11_kind318_spawn, 0x8022D6D0, 0x98)              \
    F(velm_s11_kind319_spawn, 0x8022DEF0, 0x98)              \
    F(velm_s11_kind308_spawn, 0x8022EB04, 0x128)             \
    F(velm_s11_kind309_spawn, 0x8022F6DC, 0x80)              \
    F(velm_s11_kind310_spawn, 0x8022FD04, 0x104)             \
    ALIAS(velm_enemy_contact_hurt_or_down, 0x8022D768, 0x64) \
    ALIAS(velm_enemy_contact_hurt_or_down, 0x8022DF88, 0x64) \
    ALIAS(velm_enemy_contact_hurt_or_down, 0x8022FE08, 0x64) \
    /* Entries no routine of the section calls. */           \
    ALIAS(velm_do_nothing, 0x8022F458, 0x8)                  \
    ALIAS(velm_do_nothing, 0x8022F8B0, 0x8)

VELM_SECTION_FUNCTIONS(section11, VELM_SECTION11_SHARED_ROUTINES)
