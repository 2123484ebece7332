#pragma once
// The PC menu's state shared by its input gate (main thread) and its window (Gfx Thread). The
// open flag, the exit request and the presented-frame counter are atomics read without a lock;
// everything else is guarded by the input mutex (app/input_devices.h), which these functions take.

#include "app/input_state.h"

#include <array>
#include <cstdint>

namespace app::menu {

enum class CaptureKind { Keyboard, Gamepad };

// The binding being captured; action -1 when none.
struct CaptureState {
    int action = -1;
    CaptureKind kind = CaptureKind::Keyboard;
    int player = 0;
    std::int32_t instance_id = -1;
    bool armed = false;
};

// Main thread, every input poll: the gate. Zeroes in `snapshot` what the game may not see; true
// when the game gets no input at all this poll.
bool filter_input(InputSnapshot& snapshot);

bool is_open();
void set_open(bool open);
bool capture_active();
CaptureState capture();
// Ignored for an action above 19 or a player above 3; a gamepad capture needs the player's
// controller connected.
void begin_capture(int action, CaptureKind kind, int player);
void cancel_capture();

// The player whose controller navigates the menu: the stored one if connected, else the first
// connected one, else player 0.
int menu_player();
// The last snapshot the gate saw, with the navigation masks applied (what the menu may use).
InputSnapshot navigation_snapshot();
// A UI frame's navigation presses: per key and per player button, whether ImGui sees it down in
// this frame (app/src/pc_menu_pulses.h). Call once per UI frame.
struct NavigationFrame {
    std::array<bool, kScancodeCount> keys{};
    std::array<std::array<bool, kGamepadButtonCount>, kPlayerCount> buttons{};
};
NavigationFrame navigation_frame();
// Whether the gate accepted input on its last poll (focus, or background gamepad input).
bool input_accepted();

void request_exit();
bool take_exit_request();

// Where the menu's navigation cursor was at the end of its last drawing pass: the ImGui id of the
// item it is on (0 for none, or while the menu is closed), and the drawing passes run so far. The
// picture shows a pass some presents later; a move is the menu's once a pass has recorded it.
struct NavigationCursor {
    std::uint64_t passes = 0;
    std::uint32_t item = 0;
};
NavigationCursor navigation_cursor();
// Gfx Thread, at the end of each drawing pass.
void record_navigation_cursor(std::uint32_t item);

// The renderer context adds one per presented frame; the FPS meter reads it.
void count_presented_frame();
std::uint64_t presented_frames();

// Gfx Thread, in the renderer's frame: the navigation feed, then the drawing pass.
void feed_navigation();
void draw();

// Fills the shell's menu slots (app/shell_hooks.h) with the functions above.
void install_pc_menu();

}  // namespace app::menu
