#pragma once
// What the program's window shows, as the X server has it: read through a connection of the
// caller's own, since the program's connection belongs to its main thread. The server keeps no
// pixels of a window's parts off its screen, so the window must lie wholly on the screen.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace road_test {

// The smallest rectangle of pixels that holds every pixel of a colour, edges included.
struct PixelBox {
    int left, top, right, bottom;
    bool operator==(const PixelBox&) const = default;
};

struct WindowPicture {
    std::string failure;  // why there is no picture; empty when there is one
    int width = 0;
    int height = 0;
    std::map<std::uint32_t, std::uint64_t> pixels_by_colour;  // 0xRRGGBB: how many pixels show it
    std::map<std::uint32_t, PixelBox> box_by_colour;          // 0xRRGGBB: where its pixels lie
    std::vector<std::uint32_t> pixels;                        // 0xRRGGBB, row by row from the top

    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// The program's window: the first SDL made, the only one it opens.
WindowPicture read_program_window();

}  // namespace road_test
