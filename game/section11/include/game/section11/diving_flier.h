#pragma once
// Kind 319, the circling and diving flier: it circles 250 above the ground bobbing 50 up and down,
// and with the player within 300 horizontally it aims and dives along a sine of its pitch. A
// contact swings its heading toward the reversed contact angle, damped over several ticks. Its
// last hit stops its animation; it spins forward, falls and is destroyed with its drop.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION11_DIVING_FLIER(F, ALIAS)     \
    F(velm_s11_kind319_state1, 0x8022DFEC, 0x4F4) \
    F(velm_s11_kind319_state2, 0x8022E4E0, 0x4D4) \
    F(velm_s11_kind319_state10, 0x8022E9B4, 0xD0) \
    F(velm_s11_kind319_behaviour, 0x8022EA84, 0x80)

VELM_SECTION_FUNCTIONS(section11, VELM_SECTION11_DIVING_FLIER)

namespace game::section11 {

constexpr std::int32_t kFlierCircle = 1;
constexpr std::int32_t kFlierDive = 2;
// Overlay doubles: the circle's turn-away damping, the bob's degrees as the sine's argument, the
// damping of a height correction that jumps, the dive angle's degrees as the sine's argument and
// the dive's turn-away damping.
constexpr std::uint32_t kCircleTurnDamping = 0x80230670;
constexpr std::uint32_t kBobRadians = 0x80230678;
constexpr std::uint32_t kCorrectionDamping = 0x80230680;
constexpr std::uint32_t kDiveRadians = 0x80230688;
constexpr std::uint32_t kDiveTurnDamping = 0x80230690;

}  // namespace game::section11
