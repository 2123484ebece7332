// What the X server itself says of a window, asked over a connection of the test's own.
#pragma once

#include <optional>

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

}  // namespace app_test
