// What the X server itself says of a window, asked over a connection of the test's own.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace app_test {

struct X11WindowGeometry {
    unsigned int width = 0;
    unsigned int height = 0;
};

// The geometry of the X window whose number travels in `native_window`'s bits; nothing without a
// display or when the server knows no such window.
std::optional<X11WindowGeometry> x11_window_geometry(void* native_window);

// Whether the X server shows (maps, viewable) a top-level window named `title`; false without a
// display.
bool x11_shows_window_named(const char* title);

// What the X server shows of the top-level window named `title`: where it lies on the screen, the
// screen's size, and its pixels (0xRRGGBB, row by row); nothing without a display, when no such
// window is shown, or when part of it lies off the screen (the server has no pixels there).
struct X11WindowPicture {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int screen_width = 0;
    int screen_height = 0;
    std::vector<std::uint32_t> pixels;
};
std::optional<X11WindowPicture> x11_window_picture(const char* title);

// Presses and releases Return in the top-level window named `title`, as a keyboard sends them to
// the window it types into; false without a display or such a window.
bool x11_press_return_in_window_named(const char* title);

}  // namespace app_test
