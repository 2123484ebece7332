#pragma once
// Section 32's spawn routines, and the routines it shares with the other overlays
// (game/stage_overlays, section 0's empty routine) at this overlay's addresses.

#include "game/function_table.h"
#include "game/section00/scene_reset.h"
#include "game/stage_overlays/enemy_frame.h"
#include "game/stage_overlays/routine_names.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION32_SHARED_ROUTINES(F, ALIAS)                   \
    F(velm_s32_k287_spawn, 0x8021D6D0, 0x98)                       \
    ALIAS(velm_current_object_flash_or_defeat_b, 0x8021D768, 0x68) \
    F(velm_s32_k288_spawn, 0x8021E950, 0x98)                       \
    ALIAS(velm_do_nothing, 0x8021F0F0, 0x8)                        \
    ALIAS(velm_current_object_flash_or_defeat_b, 0x8021F0F8, 0x68) \
    F(velm_s32_k283_spawn, 0x8022021C, 0x80)                       \
    ALIAS(velm_current_object_flash_or_defeat_b, 0x8022029C, 0x68) \
    F(velm_s32_k284_spawn, 0x80220E80, 0x80)                       \
    ALIAS(velm_current_object_flash_or_defeat_b, 0x80220F00, 0x68) \
    ALIAS(velm_s32_follower_message, 0x80221464, 0x54)             \
    ALIAS(velm_current_object_clear_and_destroy, 0x80221708, 0x38) \
    ALIAS(velm_s32_follower_message, 0x80221794, 0x54)             \
    ALIAS(velm_current_object_clear_and_destroy, 0x80221884, 0x38) \
    F(velm_s32_k293_spawn, 0x80221910, 0x98)                       \
    F(velm_s32_k295_spawn, 0x8022221C, 0x80)                       \
    ALIAS(velm_do_nothing, 0x80222AAC, 0x8)

VELM_SECTION_FUNCTIONS(section32, VELM_SECTION32_SHARED_ROUTINES)

namespace game::section32 {

// The spawn routines' description lists besides kind 287's and 283's (addresses.h; overlay data).
constexpr std::uint32_t kKind288List = 0x80222CDC;
constexpr std::uint32_t kKind284List = 0x80222D64;
constexpr std::uint32_t kKind293List = 0x80222DDC;
constexpr std::uint32_t kKind295List = 0x80222DF8;

}  // namespace game::section32
