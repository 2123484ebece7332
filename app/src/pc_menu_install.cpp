// The PC menu reaches the rest of the shell through its slots (app/shell_hooks.h).

#include "pc_menu_state.h"

#include "app/shell_hooks.h"

namespace app::menu {

void install_pc_menu() {
    pc_menu_filter_input.install(filter_input);
    pc_menu_is_open.install(is_open);
    pc_menu_capture_active.install(capture_active);
    pc_menu_take_exit_request.install(take_exit_request);
    pc_menu_feed_navigation.install(feed_navigation);
    pc_menu_draw.install(draw);
}

}  // namespace app::menu
