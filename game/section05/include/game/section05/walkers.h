#pragma once
// Kinds 264 and 265, the two ground walkers of section 5. Kind 264 wanders turning 10 degrees
// every 8 ticks and runs at the player within 300 with rising speed, braking back to its walk once
// the player has left. Kind 265 idles and walks in random directions, and within 300 leaps up to
// chase the player 90 above the ground, coming down when the player leaves. Both spin away in
// their down state.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION05_WALKERS(F, ALIAS)           \
    F(velm_s5_kind264_state1, 0x8022D7B4, 0x20C)   \
    F(velm_s5_kind264_state2, 0x8022D9C0, 0x234)   \
    F(velm_s5_kind264_state10, 0x8022DBF4, 0x9C)   \
    F(velm_s5_kind264_behaviour, 0x8022DC90, 0x80) \
    F(velm_s5_kind265_state1, 0x8022DDF4, 0x2F0)   \
    F(velm_s5_kind265_state2, 0x8022E0E4, 0x3AC)   \
    F(velm_s5_kind265_state10, 0x8022E490, 0x9C)   \
    F(velm_s5_kind265_behaviour, 0x8022E52C, 0x80)

VELM_SECTION_FUNCTIONS(section05, VELM_SECTION05_WALKERS)

namespace game::section05 {

constexpr std::int32_t kWalkerWander = 1;
constexpr std::int32_t kWalkerChase = 2;
// Overlay double: what kind 264's chase adds to its speed each tick.
constexpr std::uint32_t kChaseAcceleration = 0x80230850;

}  // namespace game::section05
