#pragma once
// The menu window's tests: settings loaded from a temporary program folder, the real menu state
// driven through its input gate, and a headless ImGui context of a chosen work area. Input reaches
// the window as it does in the program: each change is a snapshot fed through the gate, and the
// window reads the gate's navigation snapshot.

#include "app/pc_settings.h"
#include "app_test_files.h"
#include "pc_menu_imgui.h"
#include "pc_menu_state.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace menu_test {

constexpr int kReturn = 40;
constexpr int kSpace = 44;
constexpr int kKeypadEnter = 88;
constexpr int kButtonA = 0;
constexpr int kButtonBack = 4;

// One input poll: the gate sees `snapshot` (the game's copy it filters is dropped).
inline void feed(app::InputSnapshot snapshot) { app::menu::filter_input(snapshot); }

// Back pressed and released twice on the player's connected pad: the player navigates the menu,
// which toggles twice and so stays open or closed.
inline void choose_menu_player(app::InputSnapshot& input, int player) {
    for (const float value : {1.0f, 0.0f, 1.0f, 0.0f}) {
        input.pads[player].controls[kButtonBack] = value;
        feed(input);
    }
}

// Puts the menu state back to rest: closed, no capture, no exit request, the first player
// navigating, and an empty snapshot seen after one without focus, so that no mask or edge carries
// over from the test before.
inline void reset_menu_state() {
    app::menu::set_open(false);
    app::menu::cancel_capture();
    feed(app::InputSnapshot{});
    app::InputSnapshot input;
    input.focus = true;
    input.pads[0].connected = true;
    feed(input);
    choose_menu_player(input, 0);
    input.pads[0].connected = false;
    feed(input);
    app::menu::take_exit_request();
}

class MenuTest : public ::testing::Test {
protected:
    explicit MenuTest(float width = 1280.0f, float height = 720.0f) : ui(width, height) {
        reset_menu_state();
        input.focus = true;
        app::pc_settings_load(folder.path());
    }

    // The settings as the files in the program folder hold them now.
    app::PcSettings stored() {
        app::pc_settings_load(folder.path());
        return app::get_pc_settings();
    }

    // Opens the menu and lets it settle (its first frames place the navigation cursor).
    void open() {
        app::menu::set_open(true);
        ui.frames(3);
    }
    ImGuiWindow* menu() const { return ui.window("##VelmPcMenu"); }
    ImGuiID menu_item(std::initializer_list<const char*> labels) const { return item_id(menu()->ID, labels); }
    // The menu's part that scrolls: the tab bar and the tabs, between the header and the footer.
    ImGuiWindow* body() const { return menu_body(menu()); }
    ImGuiID body_item(std::initializer_list<const char*> labels) const { return item_id(body()->ID, labels); }
    ImGuiID tab_item(const char* tab, std::initializer_list<const char*> labels) const;

    void set_key(int scancode, bool held) {
        input.keys[scancode] = held ? 1 : 0;
        feed(input);
    }
    void set_control(int player, int control, float value) {
        input.pads[player].controls[control] = value;
        feed(input);
    }
    void connect(int player, const char* name) {
        input.pads[player].connected = true;
        input.pads[player].instance_id = 100 + player;
        input.pads[player].name = name;
        feed(input);
    }
    void disconnect(int player) {
        input.pads[player] = app::GamepadState{};
        feed(input);
    }
    // One frame with Space down, one with it up.
    void press_space() {
        set_key(kSpace, true);
        ui.frame();
        set_key(kSpace, false);
        ui.frame();
    }
    // Moves onto the item and presses Space on it.
    void activate(ImGuiWindow* window, ImGuiID id) {
        ui.focus(window, id);
        press_space();
    }
    // Scrolls the tabs' part as the mouse does on its scroll bar: the click hides the cursor's frame,
    // and the menu keeps a hidden cursor in view no more.
    void scroll_body_to(float y) {
        ImGui::GetCurrentContext()->NavDisableHighlight = true;
        ImGui::SetScrollY(body(), y);
    }
    // Selects a tab of the menu's tab bar.
    void select_tab(const char* tab) {
        activate(body(), body_item({"##VelmPcMenuTabs", tab}));
        ui.frame();
    }

    app_test::TempFolder folder;
    HeadlessImGui ui;
    app::InputSnapshot input;  // what the next poll shows, with focus
};

inline ImGuiID MenuTest::tab_item(const char* tab, std::initializer_list<const char*> labels) const {
    ImGuiID id = body_item({"##VelmPcMenuTabs", tab});
    for (const char* label : labels) {
        id = ImHashStr(label, 0, id);
    }
    return id;
}

}  // namespace menu_test
