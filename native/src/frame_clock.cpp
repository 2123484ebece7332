#include "native/frame_clock.h"

#include <limits>
#include <stdexcept>

namespace velm::native_time {

namespace {

constexpr std::uint64_t kNanosecondsPerSecond = 1'000'000'000ull;
constexpr std::uint64_t kMaxGridSeconds = 9223372035ull;

void require_monotonic(std::int64_t now) {
    if (now < 0) {
        throw std::invalid_argument("Negative monotonic time");
    }
}

// origin + offset, refused when the deadline would leave the clock's range.
std::int64_t grid_time(std::int64_t origin, std::uint64_t offset) {
    if (offset > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() - origin)) {
        throw std::overflow_error("Native frame clock range");
    }
    return origin + static_cast<std::int64_t>(offset);
}

std::int64_t first_deadline(std::int64_t now, std::uint32_t rate) {
    return rate == 0 ? now : grid_time(now, native_frame_clock_offset(1, rate));
}

}  // namespace

std::uint64_t native_frame_clock_offset(std::uint64_t n, std::uint32_t rate) {
    if (rate == 0) {
        throw std::invalid_argument("Invalid native frame rate");
    }
    if (n / rate > kMaxGridSeconds) {
        throw std::overflow_error("Native frame clock range");
    }
    return (n / rate) * kNanosecondsPerSecond + ((n % rate) * kNanosecondsPerSecond + rate - 1) / rate;
}

void NativeFrameClock::set_mode(std::uint32_t mode, std::uint32_t manual_rate, std::int64_t now) {
    const bool manual = mode == kFrameRateModeManual;
    if (manual && (manual_rate < kManualFrameRateMin || manual_rate > kManualFrameRateMax)) {
        throw std::invalid_argument("Manual FPS outside the existing slider range");
    }
    require_monotonic(now);
    const std::uint32_t new_rate = manual ? manual_rate : 0;
    if (new_rate == rate) {
        return;
    }
    const std::int64_t new_next = first_deadline(now, new_rate);
    // A change between two running rates keeps the last frame's time, so the next frame's elapsed
    // time still spans back to the frame actually shown.
    if (rate == 0 || new_rate == 0) {
        last = now;
    }
    rate = new_rate;
    origin = now;
    frame_index = 1;
    next = new_next;
}

void NativeFrameClock::restart(std::int64_t now) {
    require_monotonic(now);
    const std::int64_t new_next = first_deadline(now, rate);
    origin = now;
    last = now;
    frame_index = 1;
    next = new_next;
}

std::optional<std::int64_t> NativeFrameClock::next_deadline() const {
    if (rate == 0) {
        return std::nullopt;
    }
    return next;
}

std::optional<NativeFrameGrant> NativeFrameClock::take_frame(std::int64_t now) {
    if (rate == 0) {
        return std::nullopt;
    }
    if (now < last) {
        restart(now);
        return std::nullopt;
    }
    if (now < next) {
        return std::nullopt;
    }
    const std::uint64_t since_origin = static_cast<std::uint64_t>(now - origin);
    const std::uint64_t k = rate * (since_origin / kNanosecondsPerSecond) +
                            rate * (since_origin % kNanosecondsPerSecond) / kNanosecondsPerSecond + 1;
    const std::int64_t new_next = grid_time(origin, native_frame_clock_offset(k, rate));
    const NativeFrameGrant grant{now - last, rate};
    frame_index = k;
    last = now;
    next = new_next;
    return grant;
}

}  // namespace velm::native_time
