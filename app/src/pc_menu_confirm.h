#pragma once
// The buttons of the menu's confirmation popups (a profile, a reset, an exit): the confirming
// button, then Cancel with the cursor on it, so a stray Return or Space at once changes nothing.

#include <imgui.h>

namespace app::menu {

// True when the confirming button was chosen. Either button closes the popup.
inline bool confirmed_with_cancel_focused(const char* confirm_label) {
    const bool confirmed = ImGui::Button(confirm_label);
    ImGui::SameLine();
    const bool cancelled = ImGui::Button("Cancel");
    ImGui::SetItemDefaultFocus();
    if (confirmed || cancelled) {
        ImGui::CloseCurrentPopup();
    }
    return confirmed;
}

}  // namespace app::menu
