#pragma once
// The FPS meter of the menu's overlay: the presented frames per second, sampled at most twice a
// second and smoothed. Used by the drawing pass only (Gfx Thread).

#include <chrono>
#include <cstdint>
#include <optional>

namespace app::menu {

class FpsMeter {
public:
    using Clock = std::chrono::steady_clock;

    // The first call only starts the meter: before it there is no interval to measure.
    void sample(Clock::time_point now, std::uint64_t presented_frames);
    // None before the first sample.
    std::optional<double> value() const;

private:
    bool started_ = false;
    bool valid_ = false;
    Clock::time_point last_time_{};
    std::uint64_t last_frames_ = 0;
    double value_ = 0.0;
};

}  // namespace app::menu
