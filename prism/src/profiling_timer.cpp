#include "prism/profiling_timer.h"

#include <chrono>
#include <numeric>

namespace Prism {

uint64_t steadyNanoseconds() {
    return uint64_t(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}

ProfilingTimer::ProfilingTimer(uint32_t historySize) : history_(historySize, 0.0) {}

void ProfilingTimer::start() { startTime_ = steadyNanoseconds(); }

void ProfilingTimer::addElapsed() { accumulated_ += double((steadyNanoseconds() - startTime_) / 1000) / 1000.0; }

void ProfilingTimer::end() {
    // A stopped timer's start is 0: the time since then is the clock's whole count, no duration.
    if (!running()) {
        return;
    }
    addElapsed();
    startTime_ = 0;
}

void ProfilingTimer::log() { push(accumulated_); }

void ProfilingTimer::lap() {
    if (!running()) {
        accumulated_ = 0.0;
        startTime_ = steadyNanoseconds();
    }
    addElapsed();
    log();
    accumulated_ = 0.0;
    startTime_ = steadyNanoseconds();
}

void ProfilingTimer::push(double value) {
    if (history_.empty()) {
        return;
    }
    history_[historyIndex_] = value;
    historyIndex_ = (historyIndex_ + 1) % history_.size();
}

double ProfilingTimer::average() const {
    return history_.empty() ? 0.0 : std::accumulate(history_.begin(), history_.end(), 0.0) / double(history_.size());
}

}  // namespace Prism
