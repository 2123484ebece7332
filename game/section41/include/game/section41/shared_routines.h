#pragma once
// Section 41's group spawn routines, and the routines its kinds share with the other stage
// overlays (game/stage_overlays), at this overlay's addresses.

#include "game/function_table.h"
#include "game/stage_overlays/slot_b_frame.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION41_SHARED_ROUTINES(F, ALIAS)                                          \
    F(velm_s41_kind274_spawn, 0x8022D6D0, 0x98)                                           \
    F(velm_s41_kind275_spawn, 0x8022DE5C, 0xB0)                                           \
    F(velm_s41_kind511_spawn, 0x8022F6D0, 0x118)                                          \
    F(velm_s41_kind539_spawn, 0x8022FAD8, 0xE4)                                           \
    F(velm_s41_kind370_spawn, 0x8022FD3C, 0x94)                                           \
    F(velm_s41_kind371_spawn, 0x80230000, 0x80)                                           \
    F(velm_s41_kind372_spawn, 0x80230514, 0xBC)                                           \
    F(velm_s41_kind373_spawn, 0x80230894, 0x80)                                           \
    F(velm_s41_kind580_spawn, 0x80230FF4, 0x90)                                           \
    F(velm_s41_kind581_spawn, 0x802311CC, 0x90)                                           \
    ALIAS(velm_enemy_contact_hurt_or_down, 0x8022DF0C, 0x64)                              \
    ALIAS(velm_enemy_contact_hurt_or_down_code3, 0x8022F3A8, 0x78)                        \
    ALIAS(velm_enemy_contact_down_to_state2, 0x80230080, 0x54)                            \
    ALIAS(velm_enemy_contact_down_to_state2, 0x80230914, 0x54)                            \
    ALIAS(velm_current_object_clear_and_destroy, 0x8022F644, 0x38)                        \
    ALIAS(velm_current_object_clear_and_destroy, 0x80230488, 0x38)                        \
    ALIAS(velm_current_object_clear_and_destroy, 0x80230F68, 0x38)                        \
    /* The contact routines of the kinds that ignore contacts. */                         \
    ALIAS(velm_do_nothing, 0x8022D768, 0x8)                                               \
    ALIAS(velm_do_nothing, 0x8022F7E8, 0x8)                                               \
    ALIAS(velm_do_nothing, 0x8022F9A0, 0x8)                                               \
    ALIAS(velm_do_nothing, 0x8022FDD0, 0x8)                                               \
    ALIAS(velm_do_nothing, 0x80231084, 0x8)                                               \
    ALIAS(velm_do_nothing, 0x8023125C, 0x8)                                               \
    /* The spawn routines of kinds 276 and 538, whose objects only other objects make. */ \
    ALIAS(velm_do_nothing, 0x8022F3A0, 0x8)                                               \
    ALIAS(velm_do_nothing, 0x8022F998, 0x8)                                               \
    /* Entries no routine of the section calls. */                                        \
    ALIAS(velm_do_nothing, 0x8022F9A8, 0x8)                                               \
    ALIAS(velm_do_nothing, 0x8022FC30, 0x8)                                               \
    ALIAS(velm_do_nothing, 0x8023108C, 0x8)                                               \
    ALIAS(velm_do_nothing, 0x80231264, 0x8)

VELM_SECTION_FUNCTIONS(section41, VELM_SECTION41_SHARED_ROUTINES)

namespace game::section41 {

// The spawn parameter of kind 372 that gives the chain's length, and the length of a parameter
// outside 1 to 9.
constexpr std::int16_t kLongestChain = 9;

}  // namespace game::section41
