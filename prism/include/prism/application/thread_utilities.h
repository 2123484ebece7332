#pragma once
// Naming the calling renderer thread and steady-clock timestamps.

#include <chrono>
#include <cstdint>
#include <string_view>

namespace Prism {

void setCurrentThreadName(std::string_view name);

using Timestamp = std::chrono::steady_clock::time_point;
Timestamp currentTimestamp();
// Whole microseconds since the time point, truncated toward zero.
int64_t elapsedMicroseconds(Timestamp since);

}  // namespace Prism
