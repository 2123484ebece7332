#include "pc_menu_font.h"

#include "app/ui_font.h"

#include <algorithm>
#include <cmath>

namespace app::menu {

namespace {
// Below this no font is legible anyway; a tiny window gets this and is clipped.
constexpr float kSmallestPixels = 8.0f;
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
    const bool ours = atlas.Fonts.Size == 1 && atlas.ConfigData.Size == 1 &&
                      atlas.ConfigData[0].FontData == static_cast<const void*>(kUiFontTtf.data());
    if (ours && atlas.Fonts[0]->FontSize == pixels) {
        return;
    }
    atlas.Clear();
    ImFontConfig config;
    // The bytes are the program's own, for its whole run.
    config.FontDataOwnedByAtlas = false;
    atlas.AddFontFromMemoryTTF(const_cast<unsigned char*>(kUiFontTtf.data()), static_cast<int>(kUiFontTtf.size()),
                               pixels, &config, atlas.GetGlyphRangesDefault());
    atlas.Build();
    atlas.SetTexID(nullptr);
}

}  // namespace app::menu
