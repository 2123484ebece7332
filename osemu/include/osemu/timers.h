#pragma once
// One time base for the whole runtime, the console's 46.875 MHz count, and the Timer Thread that
// posts a guest timer's message when it falls due.

#include <chrono>
#include <cstdint>
#include <functional>

namespace osemu {

using Clock = std::chrono::steady_clock;

constexpr std::uint64_t kCountsPerSecond = 46875000;

Clock::time_point start_time_point();
std::chrono::nanoseconds time_since_start();
std::uint64_t count_since_start();
// The count as of `elapsed` since the start time point, and the time point of a count.
constexpr std::uint64_t count_from_elapsed(std::uint64_t nanoseconds) { return nanoseconds / 1000 * 46875 / 1000; }
Clock::time_point time_point_of_count(std::uint64_t count);

void sleep_until(Clock::time_point target);
void sleep_milliseconds(std::uint32_t ms);

// The game's timer record (the fields the Timer Thread reads and writes).
constexpr std::uint32_t kTimerIntervalOffset = 8;
constexpr std::uint32_t kTimerExpiryOffset = 16;
constexpr std::uint32_t kTimerQueueOffset = 24;
constexpr std::uint32_t kTimerMessageOffset = 28;

void start_timer_thread(std::uint8_t* rdram);
// Ends the Timer Thread, dropping its timers; the runtime's shutdown and a test's end call it.
void stop_timer_thread();
void add_timer(std::uint32_t timer);
void remove_timer(std::uint32_t timer);
// Drops every timer. `meanwhile` runs on the calling thread while the Timer Thread drops them (the
// reset's other round trips, so that they are not waited for one after the other); the timers are
// gone when this returns.
void reset_timers(const std::function<void()>& meanwhile = {});

}  // namespace osemu
