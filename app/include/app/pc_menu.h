#pragma once
// What the input and window code ask of the PC menu. The menu comes with the renderer, which
// draws it; until then src/pc_menu_seam.cpp stands in for a menu that is never open.

#include "app/input_state.h"

namespace app {

// Lets the menu take the input it uses; true when the game gets the rest.
bool pc_menu_filter_input(InputSnapshot& snapshot);
bool pc_menu_is_open();
bool pc_menu_binding_capture_active();
bool pc_menu_take_exit_request();

}  // namespace app
