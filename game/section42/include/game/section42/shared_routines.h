#pragma once
// Section 42's group spawn routines that its kind files do not own, its two small objects (526,
// which stands still, and 534, which starts its animation after its spawn point's delay), and the
// routines its kinds share with the other stage overlays (game/stage_overlays), at this overlay's
// addresses.

#include "game/function_table.h"
#include "game/stage_overlays/slot_b_frame.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION42_SHARED_ROUTINES(F, ALIAS)                        \
    F(velm_s42_kind364_spawn, 0x8022D6D0, 0xAC)                         \
    F(velm_s42_kind365_spawn, 0x8022DF40, 0x90)                         \
    F(velm_s42_kind526_spawn, 0x8022EB78, 0x80)                         \
    F(velm_s42_kind526_behaviour, 0x8022EC00, 0x8)                      \
    F(velm_s42_kind529_spawn, 0x8022EDE4, 0x80)                         \
    F(velm_s42_kind534_spawn, 0x8022F94C, 0x98)                         \
    F(velm_s42_kind534_behaviour, 0x8022F9EC, 0xBC)                     \
    F(velm_s42_kind379_spawn, 0x8022FD2C, 0xAC)                         \
    ALIAS(velm_enemy_contact_hurt_or_down, 0x8022D77C, 0x64)            \
    ALIAS(velm_enemy_contact_hurt_or_down, 0x8022DFD0, 0x64)            \
    /* The contact routines of the kinds that ignore contacts. */       \
    ALIAS(velm_do_nothing, 0x8022EBF8, 0x8)                             \
    ALIAS(velm_do_nothing, 0x8022EC10, 0x8)                             \
    ALIAS(velm_do_nothing, 0x8022ED94, 0x8)                             \
    ALIAS(velm_do_nothing, 0x8022EE64, 0x8)                             \
    ALIAS(velm_do_nothing, 0x8022F414, 0x8)                             \
    ALIAS(velm_do_nothing, 0x8022F9E4, 0x8)                             \
    ALIAS(velm_do_nothing, 0x8022FAB0, 0x8)                             \
    ALIAS(velm_do_nothing, 0x8022FBE8, 0x8)                             \
    ALIAS(velm_do_nothing, 0x8022FDD8, 0x8)                             \
    /* The spawn routines of the kinds that only other objects make. */ \
    ALIAS(velm_do_nothing, 0x8022EC08, 0x8)                             \
    ALIAS(velm_do_nothing, 0x8022ED8C, 0x8)                             \
    ALIAS(velm_do_nothing, 0x8022FAA8, 0x8)                             \
    ALIAS(velm_do_nothing, 0x8022FBE0, 0x8)

VELM_SECTION_FUNCTIONS(section42, VELM_SECTION42_SHARED_ROUTINES)
