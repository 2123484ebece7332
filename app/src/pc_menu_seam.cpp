// Stand-in until the PC menu exists: a menu that never opens takes no input and asks for nothing.
#include "app/pc_menu.h"

namespace app {

bool pc_menu_filter_input(InputSnapshot&) { return true; }
bool pc_menu_is_open() { return false; }
bool pc_menu_binding_capture_active() { return false; }
bool pc_menu_take_exit_request() { return false; }

}  // namespace app
