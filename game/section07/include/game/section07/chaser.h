#pragma once
// Kind 360, the chaser: it waits on the ground until the player comes within 800, rises, chases at
// up to 40 a tick with banked turns when the player is far off its heading, is knocked back by hits
// and walls, sinks back beyond 1200, and defeated shakes, leaves a group and is destroyed.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h). Its spawn
// routine is a group spawn (shared_routines.h).
#define VELM_SECTION07_CHASER(F, ALIAS)          \
    F(velm_s7_kind360_wait, 0x8021E7F8, 0x150)   \
    F(velm_s7_kind360_chase, 0x8021E948, 0x7D8)  \
    F(velm_s7_kind360_defeat, 0x8021F120, 0x308) \
    F(velm_s7_kind360_behaviour, 0x8021F428, 0x80)

VELM_SECTION_FUNCTIONS(section07, VELM_SECTION07_CHASER)

namespace game::section07 {

enum ChaserState : std::int32_t { kChaserWait = 1, kChaserChase = 2 };

// Overlay data: the scripts of part slots 2 to 5 while waiting, the group a defeat leaves, and the
// double of the rise's slowing a tick.
constexpr std::uint32_t kKind360WaitScripts[] = {0x802242C0, 0x802242D8, 0x802242F0, 0x80224308};
constexpr std::uint32_t kKind360RemainsList = 0x80224388;
constexpr std::uint32_t kKind360RiseSlowing = 0x802246A8;

}  // namespace game::section07
