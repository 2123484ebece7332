#include "pc_menu_sliders.h"

#include <imgui_internal.h>

#include <algorithm>

namespace app::menu {

namespace {
// -1 for Left, +1 for Right (held keys repeat), 0 for neither or while the slider is not the
// navigation cursor's, or while it is held by the mouse or by Space.
int arrow_step() {
    if (!ImGui::IsItemFocused() || ImGui::IsItemActive()) {
        return 0;
    }
    const ImVec2 delta = ImGui::GetNavInputAmount2d(ImGuiNavDirSourceFlags_Keyboard | ImGuiNavDirSourceFlags_PadDPad,
                                                    ImGuiInputReadMode_Repeat);
    if (delta.x == 0.0f) {
        return 0;
    }
    // The step is the slider's: the cursor stays on it rather than looking for an item beside it.
    ImGui::NavMoveRequestCancel();
    return delta.x < 0.0f ? -1 : 1;
}

template <typename T>
bool stepped(T* value, T low, T high, T step) {
    const int direction = arrow_step();
    if (direction == 0) {
        return false;
    }
    const T next = std::clamp(static_cast<T>(*value + direction * step), low, high);
    if (next == *value) {
        return false;
    }
    *value = next;
    return true;
}
}  // namespace

void fit_next_item_to_label(const char* label) {
    const float label_width = ImGui::CalcTextSize(label, nullptr, true).x;
    const float spacing = label_width > 0.0f ? ImGui::GetStyle().ItemInnerSpacing.x : 0.0f;
    const float room = ImGui::GetContentRegionAvail().x - label_width - spacing;
    ImGui::SetNextItemWidth(std::max(1.0f, std::min(ImGui::CalcItemWidth(), room)));
}

bool arrow_slider(const char* label, int* value, int low, int high, const char* format, int step,
                  ImGuiSliderFlags flags) {
    fit_next_item_to_label(label);
    const bool dragged = ImGui::SliderInt(label, value, low, high, format, flags);
    return stepped(value, low, high, step) || dragged;
}

bool arrow_slider(const char* label, float* value, float low, float high, const char* format, float step,
                  ImGuiSliderFlags flags) {
    fit_next_item_to_label(label);
    const bool dragged = ImGui::SliderFloat(label, value, low, high, format, flags);
    return stepped(value, low, high, step) || dragged;
}

}  // namespace app::menu
