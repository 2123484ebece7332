#pragma once
// Kind 391, which appears with a slowing spin while it widens, grows in height, then shrinks to
// nothing and is destroyed on its 54th tick. It has no states.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION07_SPINNING_SPROUT(F, ALIAS) F(velm_s7_kind391_behaviour, 0x80223880, 0x35C)

VELM_SECTION_FUNCTIONS(section07, VELM_SECTION07_SPINNING_SPROUT)

namespace game::section07 {

// Overlay doubles: the first height's factor, then the angle and size factors of the widening,
// the growth and the shrink.
constexpr std::uint32_t kKind391FirstHeight = 0x80224840;
constexpr std::uint32_t kKind391WidenAngle = 0x80224848;
constexpr std::uint32_t kKind391WidenSize = 0x80224850;
constexpr std::uint32_t kKind391GrowAngle = 0x80224858;
constexpr std::uint32_t kKind391GrowSize = 0x80224860;
constexpr std::uint32_t kKind391ShrinkAngle = 0x80224868;
constexpr std::uint32_t kKind391ShrinkSize = 0x80224870;

}  // namespace game::section07
