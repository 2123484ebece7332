#pragma once
// The menu's font: the embedded DejaVu Sans rasterised at the pixel size the window's scale asks
// for, so text keeps every glyph pixel in a small window and stays sharp in a large one. A bitmap
// font scaled by height / 720 drops whole pixel rows below scale 1.

#include <imgui.h>

namespace app::menu {

// The work-area height the menu's layout is drawn for at scale 1.
inline constexpr float kReferenceHeight = 720.0f;

// The font's pixel height for a work area `height` pixels high.
float font_pixels_for(float height);

// Rebuilds ImGui's font atlas when the display's height asks for another pixel size, and clears
// its texture ID so the renderer uploads it again. Only at a frame's start, before ImGui::NewFrame.
void fit_font_to_display(ImGuiIO& io);

}  // namespace app::menu
