#include "pc_menu_fps_meter.h"

namespace app::menu {

namespace {
constexpr double kSampleSeconds = 0.5;
constexpr double kNewWeight = 0.75;
constexpr double kPreviousWeight = 0.25;
}  // namespace

void FpsMeter::sample(Clock::time_point now, std::uint64_t presented_frames) {
    if (!started_) {
        started_ = true;
        last_time_ = now;
        last_frames_ = presented_frames;
        return;
    }
    const double elapsed = std::chrono::duration<double>(now - last_time_).count();
    if (elapsed < kSampleSeconds) {
        return;
    }
    const double rate = static_cast<double>(presented_frames - last_frames_) / elapsed;
    value_ = valid_ ? kNewWeight * rate + kPreviousWeight * value_ : rate;
    valid_ = true;
    last_time_ = now;
    last_frames_ = presented_frames;
}

std::optional<double> FpsMeter::value() const {
    if (!valid_) {
        return std::nullopt;
    }
    return value_;
}

}  // namespace app::menu
