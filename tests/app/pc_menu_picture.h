#pragma once
// What the menu's frame draws, read from ImGui's draw data as the renderer receives it: the
// vertices and clip rectangles that reach past the work area, and the frame drawn as a picture
// (triangles filled by their clip rectangles, the font atlas sampled for their texture) that can
// be written as a PNG to look at.

#include <imgui.h>

#include <filesystem>
#include <string>
#include <vector>

namespace menu_test {

// One line for each draw command whose clip rectangle reaches outside 0..width x 0..height, or
// that draws a triangle with a vertex outside (in a window that scrolls, only a triangle its clip
// rectangle does not cut), naming its window; empty when everything drawn is inside. ImGui cuts
// its windows' clip rectangles to the display, so the vertices show what that cut would hide.
std::string drawn_outside(const ImDrawData& data, float width, float height);

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgba;
};

// The frame over an opaque black background, each pixel filled at its centre.
Picture draw_picture(const ImDrawData& data, int width, int height);

// False when the file cannot be written.
bool write_png(const std::filesystem::path& path, const Picture& picture);

}  // namespace menu_test
