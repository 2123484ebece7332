#pragma once
// Section 6's objects whose visibility and animation follow their phase or the event flags: kind
// 519, a figure that idles and plays a one-shot animation when its phase is set to 1; kind 79,
// which an area trigger activates to grow in, talk, hand out item 1 once and shrink away; kind
// 513, which turns 10 degrees a tick and shows once flag 112 is set; and kind 492, shown in its
// variant 1 once flag 10 is set.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION06_FLAG_OBJECTS(F, ALIAS) \
    F(velm_s6_8023D6D0, 0x8023D6D0, 0x80)     \
    F(velm_s6_8023D758, 0x8023D758, 0xD0)     \
    F(velm_s6_8023D830, 0x8023D830, 0x54)     \
    F(velm_s6_8023D884, 0x8023D884, 0x11C)    \
    F(velm_s6_8023D9B0, 0x8023D9B0, 0x334)    \
    F(velm_s6_8023DCE4, 0x8023DCE4, 0x98)     \
    F(velm_s6_8023DD7C, 0x8023DD7C, 0xB0)     \
    F(velm_s6_8023DE34, 0x8023DE34, 0x7C)     \
    F(velm_s6_8023E9A0, 0x8023E9A0, 0xA4)     \
    F(velm_s6_8023EA4C, 0x8023EA4C, 0x90)

VELM_SECTION_FUNCTIONS(section06, VELM_SECTION06_FLAG_OBJECTS)

namespace game::section06 {

// Kind 79's states: waiting hidden, and the scene an area trigger hands it.
constexpr std::int32_t kKind79Scene = 100;

// Overlay data: the description lists of kinds 519, 79, 513 and 492; kind 79's world messages
// (its first message by variant and flags, its two reward messages) and the double below which
// its shrinking ends; kind 492's sprite script.
constexpr std::uint32_t kKind519List = 0x8023F5F0;
constexpr std::uint32_t kKind79List = 0x8023F6DC;
constexpr std::uint32_t kKind513List = 0x8023F6F4;
constexpr std::uint32_t kKind492List = 0x8023F81C;
constexpr std::uint32_t kKind79FirstVariant1 = 0x8023F60C;
constexpr std::uint32_t kKind79FirstOther = 0x8023F644;
constexpr std::uint32_t kKind79RewardFlag12 = 0x8023F67C;
constexpr std::uint32_t kKind79RewardFlag13 = 0x8023F6A0;
constexpr std::uint32_t kKind79RewardTaken = 0x8023F6C4;
constexpr std::uint32_t kKind79RewardWaiting = 0x8023F6D0;
constexpr std::uint32_t kKind79EndScale = 0x8023FF10;
constexpr std::uint32_t kKind492Script = 0x8023F810;

}  // namespace game::section06
