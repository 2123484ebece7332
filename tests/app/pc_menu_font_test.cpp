// The menu's font atlas is built for the display's height once, not at every frame: each build
// rasterises every glyph and makes the renderer upload the atlas again.
#include "pc_menu_font.h"
#include "pc_menu_imgui.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(PcMenuFont, IsBuiltOnceForADisplayHeightAndAgainWhenTheHeightChanges) {
    menu_test::HeadlessImGui gui(320.0f, 240.0f);
    gui.frame();
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    ASSERT_EQ(atlas.Fonts.Size, 1);
    EXPECT_EQ(atlas.Fonts[0]->FontSize, 8.0f);  // 15 x 240 / 720 is 5, below the smallest size
    // What the renderer leaves once it has uploaded the atlas; a build clears it.
    const auto uploaded = reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(0x5A17));
    atlas.SetTexID(uploaded);
    gui.frames(3);
    EXPECT_EQ(atlas.TexID, uploaded) << "the atlas was built again for the same height";

    ImGui::GetIO().DisplaySize = ImVec2(1920.0f, 1080.0f);
    gui.frame();
    EXPECT_EQ(atlas.TexID, nullptr);
    ASSERT_EQ(atlas.Fonts.Size, 1);
    EXPECT_EQ(atlas.Fonts[0]->FontSize, 23.0f);  // 15 x 1080 / 720 = 22.5, rounded
}

}  // namespace
