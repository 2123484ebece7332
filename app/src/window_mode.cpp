#include "app/display_modes.h"

#include <algorithm>
#include <cstdio>

namespace app {

namespace {
// The display settings last put on the window; main thread only.
struct AppliedDisplaySettings {
    bool applied = false;
    bool fullscreen = false;
    std::int32_t display_index = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    bool matches(const PcSettings& settings) const {
        return applied && fullscreen == settings.fullscreen && display_index == settings.display_index &&
               width == settings.display_width && height == settings.display_height;
    }
};
AppliedDisplaySettings g_applied;

bool is_fullscreen(SDL_Window* window) { return (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0; }

void centre_on_display(SDL_Window* window, int display) {
    SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

// Centres the window's outer frame, borders included, inside the part of the display that panels
// and docks leave free.
void centre_on_usable_bounds(SDL_Window* window, int display) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(display, &bounds) != 0) {
        std::fprintf(stderr, "Unable to query display usable bounds: %s\n", SDL_GetError());
        return;
    }
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) {
        top = left = bottom = right = 0;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    const int outer_width = width + left + right;
    const int outer_height = height + top + bottom;
    const int x = bounds.x + std::max(0, (bounds.w - outer_width) / 2);
    const int y = bounds.y + std::max(0, (bounds.h - outer_height) / 2);
    SDL_SetWindowPosition(window, x + left, y + top);
}
}  // namespace

bool display_apply_window_mode(SDL_Window* window, const PcSettings& settings) {
    const int count = SDL_GetNumVideoDisplays();
    if (count <= 0) {
        std::fprintf(stderr, "SDL_GetNumVideoDisplays failed: %s\n", SDL_GetError());
        return false;
    }
    const int display = std::clamp<int>(settings.display_index, 0, count - 1);
    const int width = std::max(settings.display_width, kMinDisplayWidth);
    const int height = std::max(settings.display_height, kMinDisplayHeight);
    // A fullscreen window moving to another display leaves fullscreen first, so that it is placed
    // there anew.
    if (!(settings.fullscreen && !is_fullscreen(window)) && SDL_SetWindowFullscreen(window, 0) != 0) {
        std::fprintf(stderr, "Unable to leave fullscreen mode: %s\n", SDL_GetError());
        return false;
    }
    if (SDL_SetWindowDisplayMode(window, nullptr) != 0) {
        std::fprintf(stderr, "Unable to reset the SDL display mode: %s\n", SDL_GetError());
        return false;
    }
    centre_on_display(window, display);
    if (!settings.fullscreen) {
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_RestoreWindow(window);
        SDL_SetWindowSize(window, width, height);
        centre_on_usable_bounds(window, display);
        return true;
    }
    if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "Unable to enter fullscreen mode: %s\n", SDL_GetError());
        SDL_SetWindowDisplayMode(window, nullptr);
        SDL_SetWindowSize(window, width, height);
        centre_on_display(window, display);
        return false;
    }
    return true;
}

void display_update(SDL_Window* window) {
    const bool refreshed = display_take_refresh_request();
    if (refreshed) {
        display_enumerate();
    }
    const PcSettings settings = get_pc_settings();
    if (monitor_list_copy().empty()) {
        return;
    }
    if (g_applied.matches(settings) && !(refreshed && settings.fullscreen)) {
        return;
    }
    const bool applied = display_apply_window_mode(window, settings);
    g_applied = {true, settings.fullscreen, settings.display_index, settings.display_width, settings.display_height};
    if (!applied) {
        // The menu and the file show what is on screen, and the same request is not retried.
        g_applied.fullscreen = is_fullscreen(window);
        pc_settings_set_fullscreen(g_applied.fullscreen);
    }
}

void display_note_window_resized(SDL_Window* window, int width, int height) {
    if (!g_applied.applied || g_applied.fullscreen ||
        (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0) {
        return;
    }
    pc_settings_set_window_size(width, height);
    const PcSettings settings = get_pc_settings();
    g_applied.width = settings.display_width;
    g_applied.height = settings.display_height;
}

}  // namespace app
