#include "pc_menu_picture.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <sstream>

namespace menu_test {

namespace {

bool inside(const ImVec2& point, float width, float height) {
    return point.x >= 0.0f && point.y >= 0.0f && point.x <= width && point.y <= height;
}

struct Atlas {
    const unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;

    float alpha(const ImVec2& uv) const {
        const int x = std::clamp(static_cast<int>(uv.x * width), 0, width - 1);
        const int y = std::clamp(static_cast<int>(uv.y * height), 0, height - 1);
        return pixels[(y * width + x) * 4 + 3] / 255.0f;
    }
};

float edge(const ImVec2& a, const ImVec2& b, float x, float y) {
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
}

void blend(Picture& picture, int x, int y, const float colour[4]) {
    unsigned char* pixel = &picture.rgba[(static_cast<std::size_t>(y) * picture.width + x) * 4];
    for (int c = 0; c < 3; ++c) {
        pixel[c] =
            static_cast<unsigned char>(std::lround(colour[c] * colour[3] * 255.0f + pixel[c] * (1.0f - colour[3])));
    }
}

// One triangle, its vertex colours and texture interpolated at each pixel centre inside it and
// inside the clip rectangle.
void fill(Picture& picture, const Atlas& atlas, const ImVec4& clip, const ImDrawVert& v0, const ImDrawVert& v1,
          const ImDrawVert& v2) {
    const float area = edge(v0.pos, v1.pos, v2.pos.x, v2.pos.y);
    if (area == 0.0f) {
        return;
    }
    const int left =
        std::max(0, static_cast<int>(std::floor(std::max(clip.x, std::min({v0.pos.x, v1.pos.x, v2.pos.x})))));
    const int top =
        std::max(0, static_cast<int>(std::floor(std::max(clip.y, std::min({v0.pos.y, v1.pos.y, v2.pos.y})))));
    const int right = std::min(picture.width,
                               static_cast<int>(std::ceil(std::min(clip.z, std::max({v0.pos.x, v1.pos.x, v2.pos.x})))));
    const int bottom = std::min(
        picture.height, static_cast<int>(std::ceil(std::min(clip.w, std::max({v0.pos.y, v1.pos.y, v2.pos.y})))));
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const float px = x + 0.5f;
            const float py = y + 0.5f;
            if (px < clip.x || px >= clip.z || py < clip.y || py >= clip.w) {
                continue;
            }
            const float w0 = edge(v1.pos, v2.pos, px, py) / area;
            const float w1 = edge(v2.pos, v0.pos, px, py) / area;
            const float w2 = 1.0f - w0 - w1;
            if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) {
                continue;
            }
            const ImVec4 c0 = ImGui::ColorConvertU32ToFloat4(v0.col);
            const ImVec4 c1 = ImGui::ColorConvertU32ToFloat4(v1.col);
            const ImVec4 c2 = ImGui::ColorConvertU32ToFloat4(v2.col);
            const ImVec2 uv(v0.uv.x * w0 + v1.uv.x * w1 + v2.uv.x * w2, v0.uv.y * w0 + v1.uv.y * w1 + v2.uv.y * w2);
            const float colour[4] = {c0.x * w0 + c1.x * w1 + c2.x * w2, c0.y * w0 + c1.y * w1 + c2.y * w2,
                                     c0.z * w0 + c1.z * w1 + c2.z * w2,
                                     (c0.w * w0 + c1.w * w1 + c2.w * w2) * atlas.alpha(uv)};
            blend(picture, x, y, colour);
        }
    }
}

}  // namespace

std::string drawn_outside(const ImDrawData& data, float width, float height) {
    std::ostringstream outside;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        const char* owner = list._OwnerName != nullptr ? list._OwnerName : "(no window)";
        const ImGuiWindow* window = list._OwnerName != nullptr ? ImGui::FindWindowByName(list._OwnerName) : nullptr;
        // By its scroll bars: a window without them may still have content reaching into its
        // padding (a scroll range), yet never moves it.
        const bool scrolls = window != nullptr && (window->ScrollbarX || window->ScrollbarY);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            const ImVec4& clip = command.ClipRect;
            if (!inside(ImVec2(clip.x, clip.y), width, height) || !inside(ImVec2(clip.z, clip.w), width, height)) {
                outside << owner << ": clip rectangle (" << clip.x << ", " << clip.y << ")-(" << clip.z << ", "
                        << clip.w << ")\n";
            }
            // A window that scrolls draws the items partly scrolled out of it whole, cut by its
            // clip rectangle: its triangles that rectangle cuts are drawn only inside it. Every
            // other triangle, and every one of a window that does not scroll, is drawn whole.
            for (unsigned int i = 0; i + 2 < command.ElemCount; i += 3) {
                ImRect bounds(ImVec2(FLT_MAX, FLT_MAX), ImVec2(-FLT_MAX, -FLT_MAX));
                for (unsigned int k = 0; k < 3; ++k) {
                    bounds.Add(list.VtxBuffer[command.VtxOffset + list.IdxBuffer[command.IdxOffset + i + k]].pos);
                }
                const bool cut = scrolls && !ImRect(clip).Contains(bounds);
                if (!cut && !(inside(bounds.Min, width, height) && inside(bounds.Max, width, height))) {
                    outside << owner << ": triangle (" << bounds.Min.x << ", " << bounds.Min.y << ")-(" << bounds.Max.x
                            << ", " << bounds.Max.y << ")\n";
                    break;
                }
            }
        }
    }
    return outside.str();
}

Picture draw_picture(const ImDrawData& data, int width, int height) {
    Picture picture{width, height, std::vector<unsigned char>(static_cast<std::size_t>(width) * height * 4, 0)};
    for (std::size_t i = 3; i < picture.rgba.size(); i += 4) {
        picture.rgba[i] = 255;
    }
    Atlas atlas;
    unsigned char* pixels = nullptr;
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &atlas.width, &atlas.height);
    atlas.pixels = pixels;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList& list = *data.CmdLists[l];
        for (const ImDrawCmd& command : list.CmdBuffer) {
            for (unsigned int i = 0; i + 2 < command.ElemCount; i += 3) {
                const auto vertex = [&](unsigned int k) -> const ImDrawVert& {
                    return list.VtxBuffer[command.VtxOffset + list.IdxBuffer[command.IdxOffset + i + k]];
                };
                fill(picture, atlas, command.ClipRect, vertex(0), vertex(1), vertex(2));
            }
        }
    }
    return picture;
}

bool write_png(const std::filesystem::path& path, const Picture& picture) {
    return stbi_write_png(path.string().c_str(), picture.width, picture.height, 4, picture.rgba.data(),
                          picture.width * 4) != 0;
}

}  // namespace menu_test
