// The menu's "Controls" tab: background gamepad input, and per player the dead zone and the table
// of bindings, whose buttons start a capture of the next key or gamepad control.
#include "app/input_bindings.h"
#include "pc_menu_pass.h"
#include "pc_menu_sliders.h"
#include "pc_menu_state.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace app::menu {

namespace {

constexpr float kTableHeight = 252.0f;
constexpr float kBelowTable = 76.0f;
constexpr float kPercent = 100.0f;

void start_capture(MenuPass& pass, int action, CaptureKind kind, int player) {
    begin_capture(action, kind, player);
    if (capture().action >= 0) {
        pass.capture_started = true;
    }
}

void draw_bindings_table(MenuPass& pass, int player, bool connected) {
    const PlayerBindings& bindings = pass.settings.bindings[player];
    const float height = std::max(
        1.0f, std::min(ImGui::GetContentRegionAvail().y - kBelowTable * pass.scale, kTableHeight * pass.scale));
    if (!ImGui::BeginTable("##InputBindings", 3,
                           ImGuiTableFlags_ScrollY | ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH,
                           ImVec2(0.0f, height))) {
        return;
    }
    ImGui::TableSetupScrollFreeze(0, 1);
    ImGui::TableSetupColumn("Action");
    ImGui::TableSetupColumn("Keyboard");
    ImGui::TableSetupColumn("Gamepad");
    ImGui::TableHeadersRow();
    // Only player 1 zooms the camera.
    const int rows = player == 0 ? kActionCount : kActionZoomIn;
    for (int action = 0; action < rows; ++action) {
        ImGui::PushID(action);
        ImGui::TableNextRow();
        ImGui::TableSetColumnIndex(0);
        ImGui::TextUnformatted(input_actions()[action].label);
        ImGui::TableSetColumnIndex(1);
        const std::string key = key_code_name(bindings.keys[action]) + "##key";
        if (ImGui::Button(key.c_str(), ImVec2(-FLT_MIN, 0.0f))) {
            start_capture(pass, action, CaptureKind::Keyboard, player);
        }
        ImGui::TableSetColumnIndex(2);
        ImGui::BeginDisabled(!connected);
        const std::string control = gamepad_code_name(bindings.gamepad[action]) + "##gamepad";
        // ImGui's navigation can still press a disabled button.
        if (ImGui::Button(control.c_str(), ImVec2(-FLT_MIN, 0.0f)) && connected) {
            start_capture(pass, action, CaptureKind::Gamepad, player);
        }
        ImGui::EndDisabled();
        ImGui::PopID();
    }
    ImGui::EndTable();
}

void draw_player(MenuPass& pass, int player) {
    const GamepadState& pad = pass.navigation.pads[player];
    if (!pad.connected) {
        ImGui::TextUnformatted("Gamepad: not connected. Assign keys to play on the keyboard.");
    } else {
        ImGui::Text("Gamepad: %s", pad.name.empty() ? "SDL controller" : pad.name.c_str());
    }
    int dead_zone = static_cast<int>(std::lround(pass.settings.bindings[player].dead_zone * kPercent));
    if (arrow_slider("Stick dead zone", &dead_zone, 5, 50, "%d%%", 1)) {
        input_set_dead_zone(static_cast<float>(dead_zone) / kPercent, player);
    }
    ImGui::TextUnformatted("Escape and Back / Select are reserved for the PC menu.");
    draw_bindings_table(pass, player, pad.connected);
    if (ImGui::Button("Restore defaults for this player")) {
        input_bindings_restore_defaults(player);
    }
}

}  // namespace

void draw_controls_tab(MenuPass& pass) {
    bool background = pass.settings.background_gamepad_input;
    if (ImGui::Checkbox("Background gamepad input", &background)) {
        input_set_background_gamepad(background);
    }
    ImGui::TextUnformatted("Gamepad only; keyboard input still requires focus.");
    if (!ImGui::BeginTabBar("##PlayerControlsTabs")) {
        return;
    }
    for (int player = 0; player < kPlayerCount; ++player) {
        const std::string label = "Player " + std::to_string(player + 1);
        if (ImGui::BeginTabItem(label.c_str())) {
            draw_player(pass, player);
            ImGui::EndTabItem();
        }
    }
    ImGui::EndTabBar();
}

}  // namespace app::menu
