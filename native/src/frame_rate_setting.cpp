// The frame-rate setting as the shell's settings hand it over, kept for the game thread to read.
#include "native/frame_clock.h"
#include "native/native_program.h"

#include "runtime/fatal.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace velm::native_session {

namespace {

// The Manual rate, or 0 for Original: one word, so the game thread never sees half a setting.
std::atomic<std::uint32_t> g_manual_rate{0};

}  // namespace

void apply_frame_rate_setting(std::int32_t mode, std::int32_t limit) {
    if (mode != static_cast<std::int32_t>(native_time::kFrameRateModeManual)) {
        g_manual_rate.store(0);
        return;
    }
    const auto low = static_cast<std::int32_t>(native_time::kManualFrameRateMin);
    const auto high = static_cast<std::int32_t>(native_time::kManualFrameRateMax);
    const std::int32_t rate = std::clamp(limit, low, high);
    if (rate != limit) {
        // Refused here, where the setting is read, rather than by the session on the game thread.
        native_log_notice("frame_rate_limit " + std::to_string(limit) + " is outside " + std::to_string(low) + ".." +
                          std::to_string(high) + "; using " + std::to_string(rate));
    }
    g_manual_rate.store(static_cast<std::uint32_t>(rate));
}

std::uint32_t native_manual_frame_rate() { return g_manual_rate.load(); }

}  // namespace velm::native_session
