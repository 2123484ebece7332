#pragma once
// The main step (controllers, and one game step every N retraces), the frame build into a frame
// bank and the graphics task it sends to the scheduler.

#include "runtime/guest_context.h"

#include <cstdint>

void velm_main_step(std::uint8_t* rdram, guest_context* ctx);
// a0 bank address.
void velm_frame_build(std::uint8_t* rdram, guest_context* ctx);
// a0 microcode index, a1 flags (bit 0x40: reply with the bank's task-done record).
void velm_gfx_task_send(std::uint8_t* rdram, guest_context* ctx);

namespace game::section00 {
constexpr std::uint32_t kCurrentBank = 0x80171CC0;
constexpr std::uint32_t kCurrentWorkArea = 0x801B1608;
constexpr std::uint32_t kLongestDisplayList = 0x801AA65C;
}  // namespace game::section00
