#include "app/display_modes.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace app {

namespace {
std::mutex g_list_mutex;
std::vector<DisplayInfo> g_list;  // guarded by g_list_mutex
std::atomic<bool> g_refresh_requested{false};
std::atomic<std::uint32_t> g_refresh_rate{0};

DisplayModeInfo mode_info(const SDL_DisplayMode& mode) { return {mode.w, mode.h, mode.refresh_rate}; }

DisplayInfo read_display(int index) {
    DisplayInfo display;
    const char* name = SDL_GetDisplayName(index);
    display.name = std::to_string(index + 1) + ": " + (name != nullptr ? name : "Display");
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(index, &mode) == 0) {
        display.desktop_mode = mode_info(mode);
    }
    std::vector<DisplayModeInfo> reported;
    const int count = SDL_GetNumDisplayModes(index);
    for (int i = 0; i < count; ++i) {
        if (SDL_GetDisplayMode(index, i, &mode) == 0) {
            reported.push_back(mode_info(mode));
        }
    }
    display.modes = display_collect_modes(std::move(reported), display.desktop_mode);
    return display;
}
}  // namespace

std::vector<DisplayModeInfo> display_collect_modes(std::vector<DisplayModeInfo> reported,
                                                   const DisplayModeInfo& desktop) {
    std::erase_if(reported, [](const DisplayModeInfo& mode) {
        return mode.width < kMinDisplayWidth || mode.height < kMinDisplayHeight;
    });
    if (desktop.width > 0 && desktop.height > 0) {
        reported.push_back(desktop);
    }
    std::sort(reported.begin(), reported.end());
    reported.erase(std::unique(reported.begin(), reported.end()), reported.end());
    return reported;
}

void display_enumerate() {
    std::vector<DisplayInfo> displays;
    const int count = SDL_GetNumVideoDisplays();
    for (int i = 0; i < count; ++i) {
        displays.push_back(read_display(i));
    }
    if (!displays.empty()) {
        const std::int32_t index = get_pc_settings().display_index;
        pc_settings_set_display_index(index, std::clamp<std::int32_t>(index, 0, count - 1));
    }
    std::lock_guard lock(g_list_mutex);
    g_list = std::move(displays);
}

std::vector<DisplayInfo> monitor_list_copy() {
    std::lock_guard lock(g_list_mutex);
    return g_list;
}

void display_request_refresh() { g_refresh_requested.store(true); }

bool display_take_refresh_request() { return g_refresh_requested.exchange(false); }

void display_set_refresh_rate(std::uint32_t rate) { g_refresh_rate.store(rate); }

std::uint32_t display_get_refresh_rate() { return g_refresh_rate.load(); }

}  // namespace app
