#pragma once
// A stand-in of the menu state's gate side for the menu window's tests: the open flag, the capture,
// the menu player and the navigation snapshot are what the tests set, and the calls the window
// makes are recorded.

#include "pc_menu_state.h"

#include <vector>

namespace app::menu::stand_in {

struct CaptureCall {
    int action;
    CaptureKind kind;
    int player;
    bool operator==(const CaptureCall&) const = default;
};

// Closed, no capture, player 0, input accepted, an empty snapshot, nothing recorded.
void reset();
void set_navigation(const InputSnapshot& snapshot);
void set_input_accepted(bool accepted);
void set_menu_player(int player);
const std::vector<CaptureCall>& capture_calls();
bool exit_requested();

}  // namespace app::menu::stand_in
