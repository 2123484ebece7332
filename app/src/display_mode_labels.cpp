#include "app/display_modes.h"

#include <algorithm>
#include <array>

namespace app {

namespace {
constexpr std::array<DisplayModeInfo, 9> kCommonWindowSizes = {{{640, 480, 0},
                                                                {800, 600, 0},
                                                                {960, 540, 0},
                                                                {1024, 768, 0},
                                                                {1280, 720, 0},
                                                                {1600, 900, 0},
                                                                {1920, 1080, 0},
                                                                {2560, 1440, 0},
                                                                {3840, 2160, 0}}};
}  // namespace

std::string display_mode_label(const DisplayModeInfo& mode, bool with_rate) {
    std::string label = std::to_string(mode.width) + " x " + std::to_string(mode.height);
    if (with_rate && mode.refresh_rate > 0) {
        label += " @ " + std::to_string(mode.refresh_rate) + " Hz";
    }
    return label;
}

std::vector<DisplayModeInfo> display_windowed_sizes(const DisplayInfo& display) {
    std::vector<DisplayModeInfo> sizes(kCommonWindowSizes.begin(), kCommonWindowSizes.end());
    for (const DisplayModeInfo& mode : display.modes) {
        sizes.push_back({mode.width, mode.height, 0});
    }
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
    return sizes;
}

std::uint32_t display_target_frame_rate(const PcSettings& settings) {
    return settings.frame_rate_mode != kFrameRateOriginal ? static_cast<std::uint32_t>(settings.frame_rate_limit) : 0;
}

}  // namespace app
