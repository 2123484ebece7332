#pragma once
// What the window's size and its display's rate come to, apart from any window system, so that
// the Windows side (prism/application/win32_window.h) shares it with SDL's.

#include <cstdint>

namespace Prism {

// A display rate as the platform reports it, in whole hertz: interlaced modes count fields, and a
// rate one below a multiple of ten (59.94 Hz reported as 59) is the multiple.
uint32_t normaliseRefreshRate(uint32_t rate, bool interlaced);

struct WindowRect {
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
};
// The client area of a new window: 1280 x 720 centred on a screen of this size, each offset
// truncated toward zero.
WindowRect centredWindowRect(int32_t screenWidth, int32_t screenHeight);

}  // namespace Prism
