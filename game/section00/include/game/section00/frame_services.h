#pragma once
// The frame services of the rendering library that the kernel's boot and step call and that are
// whole in themselves: the frame banks' set-up, the step and build time marks and the heap's
// high-water note.

#include "runtime/guest_context.h"

#include <cstdint>

void velm_frame_banks_init(std::uint8_t* rdram, guest_context* ctx);
void velm_time_mark_step(std::uint8_t* rdram, guest_context* ctx);
void velm_time_step_duration(std::uint8_t* rdram, guest_context* ctx);
void velm_time_mark_build(std::uint8_t* rdram, guest_context* ctx);
// a0 payload address, a1 rounded size.
void velm_heap_note_high_water(std::uint8_t* rdram, guest_context* ctx);

namespace game::section00 {
constexpr std::uint32_t kStepStartTime = 0x801AC698;
constexpr std::uint32_t kStepDuration = 0x801A9AD4;
constexpr std::uint32_t kBuildStartTime = 0x801B142C;
}  // namespace game::section00
