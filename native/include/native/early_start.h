#pragma once
// The early-start latch: a START press while the cutscene's command pointer sits on the skippable
// command (3, 7, 1) is noted when the game's cutscene update begins; at the end of that tick's
// Source update, when the cutscene has moved on by exactly that command and nothing else changed,
// the halfword the command left set is cleared, so that the press takes effect cleanly. The flag is
// an atomic: the game reset clears it from the Game Start Thread.

#include <cstdint>

namespace velm::native_session {

// At the entry of the cutscene update, outside native frame builds and simulation scopes.
void native_early_start_latch(std::uint8_t* rdram);
// At the end of the Source update; true when the latched press took effect.
bool native_early_start_consume(std::uint8_t* rdram);
void native_early_start_clear();

// Installs native_early_start_latch (runtime/native_hooks/overlay_tracking.h) and the clear into the
// per-boot resets.
void install_early_start_hooks();

}  // namespace velm::native_session
