#include "pc_menu_state_stand_in.h"

namespace app::menu {

namespace {
struct StandInState {
    bool open = false;
    CaptureState capture;
    int menu_player = 0;
    bool input_accepted = true;
    bool exit_requested = false;
    InputSnapshot navigation;
    std::vector<stand_in::CaptureCall> capture_calls;
};
StandInState g_state;
}  // namespace

bool is_open() { return g_state.open; }
void set_open(bool open) {
    g_state.open = open;
    g_state.capture = {};
}
CaptureState capture() { return g_state.capture; }
void begin_capture(int action, CaptureKind kind, int player) {
    g_state.capture_calls.push_back({action, kind, player});
    g_state.capture = {action, kind, player, g_state.navigation.pads[player].instance_id, false};
}
void cancel_capture() { g_state.capture = {}; }
int menu_player() { return g_state.menu_player; }
InputSnapshot navigation_snapshot() { return g_state.navigation; }
bool input_accepted() { return g_state.input_accepted; }
void request_exit() { g_state.exit_requested = true; }

namespace stand_in {
void reset() { g_state = {}; }
void set_navigation(const InputSnapshot& snapshot) { g_state.navigation = snapshot; }
void set_input_accepted(bool accepted) { g_state.input_accepted = accepted; }
void set_menu_player(int player) { g_state.menu_player = player; }
const std::vector<CaptureCall>& capture_calls() { return g_state.capture_calls; }
bool exit_requested() { return g_state.exit_requested; }
}  // namespace stand_in

}  // namespace app::menu
