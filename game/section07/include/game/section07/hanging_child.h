#pragma once
// Kind 361, the child kinds 359 and 360 hang on themselves: it sits on its parent and, released,
// shrinks away; and kind 311, which floats up 5 a tick while it shrinks away.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION07_HANGING_CHILD(F, ALIAS)         \
    F(velm_s7_kind361_follow_parent, 0x8021F4B8, 0xB4) \
    F(velm_s7_kind361_shrink, 0x8021F56C, 0xAC)        \
    F(velm_s7_kind361_behaviour, 0x8021F618, 0x54)     \
    F(velm_s7_kind311_behaviour, 0x8021F67C, 0x160)

VELM_SECTION_FUNCTIONS(section07, VELM_SECTION07_HANGING_CHILD)

namespace game::section07 {

// Overlay data: kind 361's shrink step and last scale, kind 311's scripts of part slots 2 and 3
// and its shrink step, which is also its last scale.
constexpr std::uint32_t kKind361Shrink = 0x802246B0;
constexpr std::uint32_t kKind361LastScale = 0x802246B8;
constexpr std::uint32_t kKind311Slot2Script = 0x80224370;
constexpr std::uint32_t kKind311Slot3Script = 0x8022437C;
constexpr std::uint32_t kKind311Shrink = 0x802246C0;

}  // namespace game::section07
