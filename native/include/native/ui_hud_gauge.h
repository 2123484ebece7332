#pragma once
// The HUD's charge gauge between two ticks: while the player holds B on a charging item, each
// native frame of a tick draws the bar's right edge at the charge the tick is heading for, so the
// bar grows smoothly instead of by one step per tick.

#include "runtime/guest_context.h"
#include "runtime/guest_memory.h"

#include <cstdint>
#include <optional>

namespace velm::native_session {

// The fill rectangle's first command word with its lower-right x (bits 12-23, quarter pixels) at
// the charge plus the fraction p of the tick (clamped to 0..1, the whole at most a full charge);
// empty when the world does not charge a charging item now.
std::optional<std::uint32_t> native_ui_hud_gauge_word(const GuestMemory& mem, std::uint32_t word, double p);

// The gauge's hook: a0 holds the word. Only inside a UI frame of the world scene (kind 1, world
// mode 0) on the UI program's guest RAM while the gameplay preview tells the tick's fraction.
void velm_native_hud_gauge_edge(std::uint8_t* rdram, guest_context* ctx);

}  // namespace velm::native_session
