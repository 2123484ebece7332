#include "pc_menu_font.h"

#include "app/ui_font.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace app::menu {

namespace {
// Below this no font is legible anyway; a tiny window gets this and is clipped.
constexpr float kSmallestPixels = 8.0f;
// The atlas copies the font's bytes into a buffer of its own, so the font is known by its name.
constexpr char kFontName[] = "Velmarch-3 menu";
}  // namespace

float font_pixels_for(float height) {
    return std::max(kSmallestPixels, std::round(kUiFontPixels * height / kReferenceHeight));
}

void fit_font_to_display(ImGuiIO& io) {
    if (!(io.DisplaySize.y > 0.0f)) {
        return;
    }
    const float pixels = font_pixels_for(io.DisplaySize.y);
    ImFontAtlas& atlas = *io.Fonts;
    const bool ours =
        atlas.Fonts.Size == 1 && atlas.ConfigData.Size == 1 && std::strcmp(atlas.ConfigData[0].Name, kFontName) == 0;
    if (ours && atlas.Fonts[0]->FontSize == pixels) {
        return;
    }
    atlas.Clear();
    ImFontConfig config;
    // The bytes are the program's own, for its whole run.
    config.FontDataOwnedByAtlas = false;
    static_assert(sizeof kFontName <= sizeof config.Name);
    std::memcpy(config.Name, kFontName, sizeof kFontName);
    atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(kUiFontTtf.data()), static_cast<int>(kUiFontTtf.size()),
                               pixels, &config, atlas.GetGlyphRangesDefault());
    atlas.Build();
    atlas.SetTexID(nullptr);
}

}  // namespace app::menu
