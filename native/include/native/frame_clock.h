#pragma once
// Paces native frames at the Manual frame rate on a grid of exact nanosecond deadlines. Times are
// steady-clock nanoseconds. Not locked: its owner, the native scheduler, locks.

#include <cstdint>
#include <optional>

namespace velm::native_time {

// The frame-rate setting under which native frames run.
inline constexpr std::uint32_t kFrameRateModeManual = 2;
inline constexpr std::uint32_t kManualFrameRateMin = 60;
inline constexpr std::uint32_t kManualFrameRateMax = 360;

// Nanoseconds from a grid's origin to its frame n at `rate` frames per second, rounded up.
std::uint64_t native_frame_clock_offset(std::uint64_t n, std::uint32_t rate);

struct NativeFrameGrant {
    std::int64_t elapsed;  // since the previous frame handed out
    std::uint32_t rate;
};

struct NativeFrameClock {
    std::uint32_t rate = 0;  // frames per second; 0 = off
    std::int64_t origin = 0;
    std::int64_t last = 0;
    std::int64_t next = 0;
    std::uint64_t frame_index = 0;

    // Runs at `rate` in Manual mode, stops in any other mode.
    void set_mode(std::uint32_t mode, std::uint32_t manual_rate, std::int64_t now);
    void restart(std::int64_t now);
    std::optional<std::int64_t> next_deadline() const;
    // One frame when `now` reached the deadline; a late caller still gets one frame, and the next
    // deadline skips the grid points it missed.
    std::optional<NativeFrameGrant> take_frame(std::int64_t now);
};

}  // namespace velm::native_time
