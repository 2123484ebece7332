#pragma once
// The menu window's tests: settings loaded from a temporary program folder, the menu state's
// stand-in, and a headless ImGui context of a chosen work area. Input reaches the window as it
// would from the gate: through the navigation snapshot.

#include "app/pc_settings.h"
#include "app_test_files.h"
#include "pc_menu_imgui.h"
#include "pc_menu_state_stand_in.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace menu_test {

constexpr int kReturn = 40;
constexpr int kSpace = 44;
constexpr int kKeypadEnter = 88;
constexpr int kButtonA = 0;
constexpr int kButtonBack = 4;

class MenuTest : public ::testing::Test {
protected:
    explicit MenuTest(float width = 1280.0f, float height = 720.0f) : ui(width, height) {
        app::menu::stand_in::reset();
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
    ImGuiID tab_item(const char* tab, std::initializer_list<const char*> labels) const;

    void set_key(int scancode, bool held) {
        navigation.keys[scancode] = held ? 1 : 0;
        app::menu::stand_in::set_navigation(navigation);
    }
    void set_control(int player, int control, float value) {
        navigation.pads[player].controls[control] = value;
        app::menu::stand_in::set_navigation(navigation);
    }
    void connect(int player, const char* name) {
        navigation.pads[player].connected = true;
        navigation.pads[player].instance_id = 100 + player;
        navigation.pads[player].name = name;
        app::menu::stand_in::set_navigation(navigation);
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
    // Selects a tab of the menu's tab bar.
    void select_tab(const char* tab) {
        activate(menu(), menu_item({"##VelmPcMenuTabs", tab}));
        ui.frame();
    }

    app_test::TempFolder folder;
    HeadlessImGui ui;
    app::InputSnapshot navigation;
};

inline ImGuiID MenuTest::tab_item(const char* tab, std::initializer_list<const char*> labels) const {
    ImGuiID id = menu_item({"##VelmPcMenuTabs", tab});
    for (const char* label : labels) {
        id = ImHashStr(label, 0, id);
    }
    return id;
}

}  // namespace menu_test
