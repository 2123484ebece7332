#pragma once
// The two native wake messages, as the OS emulation names them: section 0's words header, which
// names the game loop's queue by the OS emulation's constant, brings their declaration along.

#include "game/section00/addresses.h"

#include <cstdint>

namespace velm::native_session {

inline constexpr std::uint32_t kNativeLoopWake = osemu::kGameLoopWakeMessage;
inline constexpr std::uint32_t kNativeSchedulerWake = osemu::kSchedulerWakeMessage;

}  // namespace velm::native_session
