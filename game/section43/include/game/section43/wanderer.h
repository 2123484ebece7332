#pragma once
// Kind 322, the wanderer: it wanders at 20 in a random direction, turns off walls 40 degrees at a
// time and glances off what it touches; touching a grazer's mouth (kind 324) it counts itself to the
// grazer, glides to the point 400 in front of the mouth, is drawn in, sinking and shrinking, and is
// removed with a sound. It ignores contacts.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION43_WANDERER(F, ALIAS)         \
    F(velm_s43_kind322_state1, 0x8022D770, 0x348) \
    F(velm_s43_kind322_state2, 0x8022DAB8, 0x158) \
    F(velm_s43_kind322_behaviour, 0x8022DC10, 0x54)

VELM_SECTION_FUNCTIONS(section43, VELM_SECTION43_WANDERER)

namespace game::section43 {

constexpr std::int32_t kWandering = 1;
constexpr std::int32_t kSwallowed = 2;
// The kind of the grazer's mouth, which swallows wanderers that touch it.
constexpr std::int16_t kMouthKind = 324;

}  // namespace game::section43
