#pragma once
// Kinds 287 and 289, the hovering flyers: they hover 80 above the ground plus a hover height of 0
// to 100, wander in dashes, turn away from what they bump into and engage a player within 500:
// face the player, rise, back off in a zigzag and now and then dive. Kind 287 also circles for a
// while; kind 289 first sinks from above toward its hovering height. Defeated, they tumble and
// shrink.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION32_HOVERING_FLYERS(F, ALIAS)     \
    F(velm_s32_k287_wander, 0x8021D7D0, 0x4E8)       \
    F(velm_s32_k287_turn, 0x8021DCB8, 0x2C0)         \
    F(velm_s32_k287_engage, 0x8021DF78, 0x5D4)       \
    F(velm_s32_k287_spin, 0x8021E54C, 0x244)         \
    F(velm_s32_k287_defeat, 0x8021E790, 0x134)       \
    F(velm_s32_remaining_8021E8C4, 0x8021E8C4, 0x8C) \
    F(velm_s32_k289_descend, 0x8021F160, 0x214)      \
    F(velm_s32_k289_wander, 0x8021F374, 0x46C)       \
    F(velm_s32_k289_turn, 0x8021F7E0, 0x2C0)         \
    F(velm_s32_k289_engage, 0x8021FAA0, 0x5BC)       \
    F(velm_s32_k289_defeat, 0x8022005C, 0x134)       \
    F(velm_s32_remaining_80220190, 0x80220190, 0x8C)

VELM_SECTION_FUNCTIONS(section32, VELM_SECTION32_HOVERING_FLYERS)

namespace game::section32 {

// The jumps over the states 1 to 10 of kinds 287 and 289 and the tables they jump through (overlay
// data).
constexpr std::uint32_t kKind287StateJump = 0x8021E8F4;
constexpr std::uint32_t kKind287StateTable = 0x80222E90;
constexpr std::uint32_t kKind289StateJump = 0x802201C0;
constexpr std::uint32_t kKind289StateTable = 0x80222EB8;

}  // namespace game::section32
