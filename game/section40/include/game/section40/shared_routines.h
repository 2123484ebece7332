#pragma once
// Section 40's group spawn routines, and the routines its kinds share with the other stage
// overlays (game/stage_overlays), at this overlay's addresses.

#include "game/function_table.h"
#include "game/stage_overlays/slot_b_frame.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION40_SHARED_ROUTINES(F, ALIAS)                                                    \
    F(velm_s40_kind290_spawn, 0x8022D6D0, 0x80)                                                     \
    F(velm_s40_kind291_spawn, 0x8022DB8C, 0xC8)                                                     \
    F(velm_s40_kind321_spawn, 0x8022EE74, 0xE0)                                                     \
    F(velm_s40_kind579_spawn, 0x8022F448, 0x90)                                                     \
    ALIAS(velm_enemy_contact_hurt_or_down, 0x8022DC54, 0x64)                                        \
    ALIAS(velm_enemy_contact_hurt_or_down_code3, 0x8022E9EC, 0x78)                                  \
    ALIAS(velm_current_object_clear_and_destroy, 0x8022EDE8, 0x38)                                  \
    /* The contact routines of kinds 321 and 579, which ignore contacts, and kind 579's state 1. */ \
    ALIAS(velm_do_nothing, 0x8022EF54, 0x8)                                                         \
    ALIAS(velm_do_nothing, 0x8022F4D8, 0x8)                                                         \
    ALIAS(velm_do_nothing, 0x8022F4E0, 0x8)                                                         \
    /* The empty entry ahead of kind 292's routines. */                                             \
    ALIAS(velm_do_nothing, 0x8022E9E4, 0x8)

VELM_SECTION_FUNCTIONS(section40, VELM_SECTION40_SHARED_ROUTINES)

namespace game::section40 {

// The event flag that marks object kind 579 gone for good.
constexpr std::uint32_t kRiserGoneFlag = 51;

}  // namespace game::section40
