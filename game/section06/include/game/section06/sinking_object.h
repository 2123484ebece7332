#pragma once
// Section 6's kind 496, which exists only while event flag 15 is clear: once the flag is set it
// switches its sprite animation, waits nine ticks and sinks 200 units into the ground with a sound
// before it is removed.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION06_SINKING_OBJECT(F, ALIAS) \
    F(velm_s6_8023DEB0, 0x8023DEB0, 0xA8)       \
    F(velm_s6_8023DF60, 0x8023DF60, 0xB8)       \
    F(velm_s6_8023E018, 0x8023E018, 0xC0)       \
    F(velm_s6_8023E0D8, 0x8023E0D8, 0x54)

VELM_SECTION_FUNCTIONS(section06, VELM_SECTION06_SINKING_OBJECT)

namespace game::section06 {

constexpr std::int32_t kKind496Sinking = 100;

// Overlay data: the description list and the part-2 scripts before and after flag 15.
constexpr std::uint32_t kKind496List = 0x8023F728;
constexpr std::uint32_t kKind496StandScript = 0x8023F710;
constexpr std::uint32_t kKind496FlagScript = 0x8023F71C;

}  // namespace game::section06
