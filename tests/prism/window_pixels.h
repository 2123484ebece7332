// What the X server shows of a window, for tests that check presented frames.
#pragma once

#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

namespace prism_test {

// 0xRRGGBB per pixel, row after row, of the window's columns from `left`; empty when the window is
// not an X11 window.
std::vector<uint32_t> readWindowPixels(SDL_Window* window, int width, int height, int left = 0);

}  // namespace prism_test
