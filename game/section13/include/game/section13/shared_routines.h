#pragma once
// Section 13's group spawn routines, and the routines its kinds share with the other stage
// overlays (game/stage_overlays), at this overlay's addresses.

#include "game/function_table.h"
#include "game/stage_overlays/slot_b_frame.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION13_SHARED_ROUTINES(F, ALIAS)                                   \
    F(velm_s13_kind326_spawn, 0x8022D6D0, 0x80)                                    \
    F(velm_s13_kind327_spawn, 0x8022DAA8, 0x144)                                   \
    F(velm_s13_kind493_spawn, 0x8022EC88, 0x90)                                    \
    F(velm_s13_kind494_spawn, 0x8022EE3C, 0x90)                                    \
    ALIAS(velm_enemy_contact_hurt_or_down_b, 0x8022D750, 0x68)                     \
    ALIAS(velm_enemy_contact_down_code3, 0x8022E550, 0x64)                         \
    ALIAS(velm_enemy_contact_down_code3, 0x8022E878, 0x64)                         \
    ALIAS(velm_current_object_clear_and_destroy, 0x8022E7E4, 0x38)                 \
    ALIAS(velm_current_object_clear_and_destroy, 0x8022EBFC, 0x38)                 \
    /* The spawn places of the launcher's shots, which only the launcher makes. */ \
    ALIAS(velm_do_nothing, 0x8022E548, 0x8)                                        \
    ALIAS(velm_do_nothing, 0x8022E870, 0x8)                                        \
    /* The contact routines and idle states of objects 493 and 494. */             \
    ALIAS(velm_do_nothing, 0x8022ED18, 0x8)                                        \
    ALIAS(velm_do_nothing, 0x8022ED20, 0x8)                                        \
    ALIAS(velm_do_nothing, 0x8022EECC, 0x8)                                        \
    ALIAS(velm_do_nothing, 0x8022EED4, 0x8)

VELM_SECTION_FUNCTIONS(section13, VELM_SECTION13_SHARED_ROUTINES)

namespace game::section13 {

// The spawn value of a launcher that carries the item; the height at which the item comes back
// once the carrier is down.
constexpr std::int16_t kCarrierSpawnValue = 1;
constexpr float kReturnedItemHeight = 3830.0f;

}  // namespace game::section13
