#pragma once
// The system's displays and their modes, and the window's state on them: a resizable window of the
// chosen size or borderless fullscreen on the chosen display, following the PC settings. Everything
// that touches SDL runs on the main thread; the PC menu reads copies.

#include "app/pc_settings.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace app {

struct DisplayModeInfo {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t refresh_rate = 0;  // Hz; 0 when not reported or not wanted

    auto operator<=>(const DisplayModeInfo&) const = default;
};

struct DisplayInfo {
    std::string name;  // "1: " and SDL's name for the first display
    DisplayModeInfo desktop_mode;
    std::vector<DisplayModeInfo> modes;  // ascending, no duplicates, none below 320 x 240

    bool operator==(const DisplayInfo&) const = default;
};

constexpr std::int32_t kMinDisplayWidth = 320;
constexpr std::int32_t kMinDisplayHeight = 240;

// A display's mode list from what SDL reported: the modes of at least 320 x 240 and the desktop
// mode when it has a size, sorted by width, height and refresh rate, duplicates removed.
std::vector<DisplayModeInfo> display_collect_modes(std::vector<DisplayModeInfo> reported,
                                                   const DisplayModeInfo& desktop);

// Rebuilds the list from SDL and brings the settings' display index into it.
void display_enumerate();
// The host's monitors as last enumerated.
std::vector<DisplayInfo> monitor_list_copy();
// Asks the next update to enumerate again (a display came, went or changed).
void display_request_refresh();
// Takes and clears the request; the update's first step.
bool display_take_refresh_request();

// The per-frame step: applies the display settings when they changed since the last time, or when
// the displays changed under a fullscreen window.
void display_update(SDL_Window* window);
// A windowed window the user resized: its new size becomes the settings' width and height (the
// next start opens it so), without the update putting the window in place again. A fullscreen or
// maximised window's size is not a windowed size and is not stored.
void display_note_window_resized(SDL_Window* window, int width, int height);
// Puts the window into the state the settings ask for; false (with one line printed) on failure.
bool display_apply_window_mode(SDL_Window* window, const PcSettings& settings);

// "1920 x 1080", with " @ 60 Hz" when `with_rate` is set and the rate is known.
std::string display_mode_label(const DisplayModeInfo& mode, bool with_rate);
// The window sizes the PC menu offers on a display: the common sizes and the display's own.
std::vector<DisplayModeInfo> display_windowed_sizes(const DisplayInfo& display);

// The refresh rate the renderer reports for the window's display; 0 until it has.
void display_set_refresh_rate(std::uint32_t rate);
std::uint32_t display_get_refresh_rate();

// The frame-rate limit when the frame rate is not the original one, else 0.
std::uint32_t display_target_frame_rate(const PcSettings& settings);

}  // namespace app
