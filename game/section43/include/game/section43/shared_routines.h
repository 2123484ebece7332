#pragma once
// Section 43's group spawn routines, and the routines its kinds share with the other stage
// overlays (game/stage_overlays), at this overlay's addresses.

#include "game/function_table.h"
#include "game/section03/object_kinds.h"
#include "game/section03/object_update.h"
#include "game/stage_overlays/slot_b_frame.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION43_SHARED_ROUTINES(F, ALIAS)                                         \
    F(velm_s43_kind322_spawn, 0x8022D6D0, 0x98)                                          \
    F(velm_s43_kind323_spawn, 0x8022DC64, 0x104)                                         \
    F(velm_s43_kind395_spawn, 0x8022E814, 0xF4)                                          \
    ALIAS(velm_current_object_start_once, 0x8022DD90, 0x40)                              \
    ALIAS(velm_enemy_contact_down, 0x8022EDB8, 0x50)                                     \
    ALIAS(velm_current_object_destroy_with_drop, 0x8022F030, 0x24)                       \
    /* The contact routines of kinds 322, 324 and 396, which ignore contacts, and the */ \
    /* grazer's state 2. */                                                              \
    ALIAS(velm_do_nothing, 0x8022D768, 0x8)                                              \
    ALIAS(velm_do_nothing, 0x8022E5B8, 0x8)                                              \
    ALIAS(velm_do_nothing, 0x8022ED44, 0x8)                                              \
    ALIAS(velm_do_nothing, 0x8022DDD0, 0x8)                                              \
    /* The empty entries ahead of the routines of kinds 324, 396 and 397. */             \
    ALIAS(velm_do_nothing, 0x8022E5B0, 0x8)                                              \
    ALIAS(velm_do_nothing, 0x8022ED3C, 0x8)                                              \
    ALIAS(velm_do_nothing, 0x8022EDB0, 0x8)

VELM_SECTION_FUNCTIONS(section43, VELM_SECTION43_SHARED_ROUTINES)

namespace game::section43 {

// The event flag that marks a destroyed vent gone for good.
constexpr std::uint32_t kVentGoneFlag = 88;

}  // namespace game::section43
