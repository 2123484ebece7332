#pragma once
// Section 12's spinning object, kind 582, made while event flag 78 is set and 87 clear: before
// flags 86 and 85 it spins about its x axis with a tilt from its spawn point, and once a trigger
// sets it to state 100 it pulses for 18 ticks, then leaves an object behind (tilt 45) or goes.
// With flag 86 or 85 set, a tilt-45 spawn point makes a pickup in its place.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION12_SPINNING_OBJECT(F, ALIAS) \
    F(velm_s12_8023F228, 0x8023F228, 0x214)      \
    F(velm_s12_8023F44C, 0x8023F44C, 0x1D0)      \
    F(velm_s12_8023F61C, 0x8023F61C, 0x80)

VELM_SECTION_FUNCTIONS(section12, VELM_SECTION12_SPINNING_OBJECT)

namespace game::section12 {

constexpr std::int32_t kPulsing = 100;

// Overlay data: the spinning object's list, the list of what it leaves behind, and the double that
// turns its pulse angle into the sine's argument.
constexpr std::uint32_t kSpinnerList = 0x8023FB68;
constexpr std::uint32_t kLeftBehindList = 0x8023FB78;
constexpr std::uint32_t kPulseAngleFactor = 0x8023FBB8;

}  // namespace game::section12
