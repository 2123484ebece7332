#pragma once
// The menu's sliders: ImGui's, which the arrows (and the D-pad) adjust only after Space took hold
// of them, made to step with Left and Right as soon as the navigation cursor is on them, the way
// a player expects of a settings menu. Up and Down still move between the menu's items.

#include <imgui.h>

namespace app::menu {

// The next slider or combo narrowed where the row is too short for it and its label beside it (a
// small window), so that the label is not cut off at the window's edge.
void fit_next_item_to_label(const char* label);

bool arrow_slider(const char* label, int* value, int low, int high, const char* format, int step,
                  ImGuiSliderFlags flags = 0);
bool arrow_slider(const char* label, float* value, float low, float high, const char* format, float step,
                  ImGuiSliderFlags flags = 0);

}  // namespace app::menu
