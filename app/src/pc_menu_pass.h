#pragma once
// What one drawing pass of the menu shares between its window and its tabs.

#include "app/input_state.h"
#include "app/pc_settings.h"

namespace app::menu {

struct MenuPass {
    PcSettings settings;  // the copy the controls edit, taken at the start of the pass
    InputSnapshot navigation;
    float scale = 1.0f;            // work-area height / 720
    bool capture_started = false;  // a binding button began a capture in this pass
};

// "Apply" for the tabs: hands the edited copy to the settings store.
void apply(const MenuPass& pass);

// The tab bar "##VelmPcMenuTabs" and its five tabs.
void draw_tabs(MenuPass& pass);
// The "Controls" tab's contents.
void draw_controls_tab(MenuPass& pass);

}  // namespace app::menu
