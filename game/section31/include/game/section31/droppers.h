#pragma once
// Kinds 269 and 270, the hovering droppers: each hovers bobbing and facing the player, drops to the
// ground when the player comes near and attacks there, 269 on a zigzag run, 270 racing in spinning
// circles, and jumps back up when the player moves off. Defeated, each rocks and is destroyed.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION31_DROPPERS(F, ALIAS)            \
    F(velm_s31_k269_hover, 0x8021FD34, 0xF4)         \
    F(velm_s31_k269_hop, 0x8021FE28, 0x458)          \
    F(velm_s31_k269_wobble_death, 0x80220280, 0xD8)  \
    F(velm_s31_k269_update, 0x80220358, 0x80)        \
    F(velm_s31_k270_hover, 0x802204BC, 0x174)        \
    F(velm_s31_k270_circle, 0x80220630, 0x45C)       \
    F(velm_s31_k270_wobble_death, 0x80220A8C, 0x120) \
    F(velm_s31_k270_update, 0x80220BAC, 0x80)

VELM_SECTION_FUNCTIONS(section31, VELM_SECTION31_DROPPERS)

namespace game::section31 {

enum DropperState : std::int32_t { kDropperHover = 1, kDropperAttack = 2 };

// Overlay data: kind 270's circling speed per degree it faces the player.
constexpr std::uint32_t kCirclingSpeedFactor = 0x80223968;

}  // namespace game::section31
