#pragma once
// Kind 401, the guard: child 0 of the creature, riding above and ahead of it; it grows in with the
// creature's entrance animation, keeps the creature immune while it lives and pulses when hit.

#include "game/function_table.h"

#include <cstdint>

// The functions of this job: name, guest address, MIPS size (game/function_table.h).
#define VELM_SECTION33_GUARD(F, ALIAS)         \
    F(velm_s33_guard_grow, 0x8021EE54, 0x134)  \
    F(velm_s33_guard_pulse, 0x8021EF90, 0x18C) \
    F(velm_s33_guard_update, 0x8021F140, 0x180)

VELM_SECTION_FUNCTIONS(section33, VELM_SECTION33_GUARD)

namespace game::section33 {

// The guard's states.
namespace guard_state {
constexpr std::int32_t kGrow = 1;
constexpr std::int32_t kIdle = 2;
constexpr std::int32_t kPulse = 3;
}  // namespace guard_state

// The pulse's doubles (overlay data): the counter's factor to the sine's argument, the amplitude,
// the bases for a negative and a non-negative product, the model scale's offset over the value.
constexpr std::uint32_t kPulseFactor = 0x80220E70;
constexpr std::uint32_t kPulseAmplitude = 0x80220E78;
constexpr std::uint32_t kPulseBaseBelow = 0x80220E80;
constexpr std::uint32_t kPulseBaseAbove = 0x80220E88;
constexpr std::uint32_t kPulseScaleOffset = 0x80220E90;

}  // namespace game::section33
