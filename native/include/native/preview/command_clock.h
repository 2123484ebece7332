#pragma once
// The host time at which a game command issued inside a preview slice counts as issued: the
// simulated instant of the slice, measured from the preview's base time.

#include "native/preview/preview_state.h"

#include <optional>

namespace velm::native_preview {

// The command time of `slice` with the clock's current modes; overflow_error "Gameplay command time
// range" when it leaves the host time range.
GameplayCommandTime native_gameplay_command_time_of(const SimulationSlice& slice);
// The preview slice's (or the thread's current slice's) time during a native pass, else the time
// published for the player update of an earlier generation, else nothing.
std::optional<GameplayCommandTime> native_gameplay_command_time();
// The session's frame time: the command time's nanoseconds.
bool native_gameplay_preview_command_time(std::int64_t& time);

}  // namespace velm::native_preview
