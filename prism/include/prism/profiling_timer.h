#pragma once
// Durations in milliseconds accumulated into a ring of history values, which the inspector plots.
// Each timer is used by one thread; the inspector reads the ring without a lock.

#include <cstdint>
#include <vector>

namespace Prism {

class ProfilingTimer {
public:
    explicit ProfilingTimer(uint32_t historySize);
    void start();
    // Adds the time since start; a timer that is not running adds nothing.
    void end();
    void log();
    void clear() { accumulated_ = 0.0; }
    // The time since the previous lap (0 for the first), logged.
    void lap();
    void push(double value);
    double average() const;
    bool running() const { return startTime_ != 0; }
    uint32_t historyIndex() const { return historyIndex_; }
    uint32_t historySize() const { return static_cast<uint32_t>(history_.size()); }
    const std::vector<double>& history() const { return history_; }

private:
    void addElapsed();
    std::vector<double> history_;
    uint32_t historyIndex_ = 0;
    double accumulated_ = 0.0;
    uint64_t startTime_ = 0;
};

// Steady-clock nanoseconds.
uint64_t steadyNanoseconds();

}  // namespace Prism
