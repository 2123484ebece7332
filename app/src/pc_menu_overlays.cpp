#include "pc_menu_overlays.h"

#include <imgui.h>

#include <cstdio>

namespace app::menu {

namespace {

constexpr ImGuiWindowFlags kOverlayFlags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs |
                                           ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                           ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_AlwaysAutoResize;
const ImVec4 kOverlayBackground{0.025f, 0.03f, 0.04f, 1.0f};
const ImVec4 kOverlayText{0.72f, 1.0f, 0.76f, 1.0f};
const ImVec4 kFailureText{1.0f, 0.55f, 0.5f, 1.0f};
constexpr float kCornerMargin = 12.0f;

// A corner of the work area: pivot (0, 0) top-left, (1, 0) top-right, (1, 1) bottom-right.
void overlay(const char* name, const char* text, ImVec2 pivot, const ImVec4& text_colour, float scale) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const float margin = kCornerMargin * scale;
    const ImVec2 position{viewport->WorkPos.x + margin + pivot.x * (viewport->WorkSize.x - 2.0f * margin),
                          viewport->WorkPos.y + margin + pivot.y * (viewport->WorkSize.y - 2.0f * margin)};
    ImGui::SetNextWindowPos(position, ImGuiCond_Always, pivot);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, kOverlayBackground);
    ImGui::PushStyleColor(ImGuiCol_Text, text_colour);
    if (ImGui::Begin(name, nullptr, kOverlayFlags)) {
        ImGui::TextUnformatted(text);
    }
    ImGui::End();
    ImGui::PopStyleColor(2);
}

}  // namespace

void draw_overlays(const OverlayState& state, float scale) {
    if (state.autosave == AutosaveResult::kSaved) {
        overlay("##VelmAutosave", "Autosave", {0.0f, 0.0f}, kOverlayText, scale);
    } else if (state.autosave == AutosaveResult::kFailed) {
        overlay("##VelmAutosave", "Autosave failed", {0.0f, 0.0f}, kFailureText, scale);
    }
    if (state.show_fps) {
        char text[32] = "FPS --";
        if (state.fps) {
            std::snprintf(text, sizeof(text), "FPS %.1f", *state.fps);
        }
        overlay("##OutputFPS", text, {1.0f, 0.0f}, kOverlayText, scale);
    }
    if (state.cheats_active) {
        overlay("##VelmCheatsIndicator", "Cheats On", {1.0f, 1.0f}, kOverlayText, scale);
    }
    if (state.settings_notice) {
        overlay("##VelmSettingsNotice", "Settings problem: Escape opens the menu for details", {0.0f, 1.0f},
                kFailureText, scale);
    }
}

}  // namespace app::menu
