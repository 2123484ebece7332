#pragma once
// Naming and prioritising the calling renderer thread, and steady-clock timestamps.

#include <chrono>
#include <cstdint>
#include <string_view>

#include "platform/thread_priority.h"

namespace Prism {

void setCurrentThreadName(std::string_view name);

// The texture stream thread runs at Low, the shader compile workers at Idle; the other renderer
// threads keep Normal.
using ThreadPriority = platform::ThreadPriority;
void setCurrentThreadPriority(ThreadPriority priority);

using Timestamp = std::chrono::steady_clock::time_point;
Timestamp currentTimestamp();
// Whole microseconds since the time point, truncated toward zero.
int64_t elapsedMicroseconds(Timestamp since);

}  // namespace Prism
