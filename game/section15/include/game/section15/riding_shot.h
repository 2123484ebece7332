#pragma once
// Kind 333, what kind 332 raises: it rides at one side of its parent and grows to full size, and,
// released, flies straight on at speed 25 with a vertical wave and a pulsing size until it meets
// anything.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION15_RIDING_SHOT(F, ALIAS)            \
    F(velm_s15_kind333_ride_and_fly, 0x8021F6E8, 0x448) \
    F(velm_s15_kind333_behaviour, 0x8021FB68, 0x54)

VELM_SECTION_FUNCTIONS(section15, VELM_SECTION15_RIDING_SHOT)

namespace game::section15 {

// Overlay doubles: the growth a tick while carried, the wave's degrees as the sine's argument, and
// the pulse's shrink step, floor and growth step.
constexpr std::uint32_t kKind333Growth = 0x80223C30;
constexpr std::uint32_t kKind333WaveFactor = 0x80223C38;
constexpr std::uint32_t kKind333PulseShrink = 0x80223C40;
constexpr std::uint32_t kKind333PulseFloor = 0x80223C48;
constexpr std::uint32_t kKind333PulseGrowth = 0x80223C50;

}  // namespace game::section15
