// The menu's navigation feed: ImGui 1.86 learns of keys through io.KeysDown (indexed here by SDL
// scancode, with io.KeyMap naming the navigation keys) and of a gamepad through io.NavInputs[].
// Both come from the input gate's navigation snapshot, in which a control held since before the
// menu opened, or since a capture began, reads released: ImGui sees it only once it has been
// released and pressed again. Keys and buttons reach ImGui as the gate's pulses: down for one frame
// per press and per repeat, timed by the clock rather than by frames, and no press made between
// two frames lost (pc_menu_pulses.h). The shoulders' tweak modifiers and the stick stay as held.
//
// Keyboard (while the menu is open; released otherwise):
//   Tab, Space, the arrows, Home, End, Page Up, Page Down  -> io.KeysDown by scancode, named in
//                                                              io.KeyMap (1.86 maps Space to Activate
//                                                              and the arrows to moves itself)
//   Return, keypad Enter                                  -> ImGuiNavInput_Activate, so that they
//                                                              press buttons and toggle boxes as Space
//                                                              does; ImGui's own Enter is unmapped
//                                                              (1.86 would take it for text input on
//                                                              a slider, which the menu has none of)
//   Escape                                                -> nothing: it opens and closes the menu
// Gamepad of the menu player (only while it is connected, input is accepted, the menu is open and
// no capture runs; every input 0 otherwise), buttons pressed above 0.5, stick values above 0.1:
//   A / B / X / Y (face down, right, left, up)  -> Activate / Cancel / Menu / Input
//   D-pad                                       -> DpadLeft / DpadRight / DpadUp / DpadDown
//   left / right shoulder                       -> FocusPrev and TweakSlow / FocusNext and TweakFast
//   left stick directions (analog)              -> LStickLeft / LStickRight / LStickUp / LStickDown
//   Back                                        -> nothing, always released: it toggles the menu
//   Start, stick clicks, right stick, triggers  -> nothing: 1.86 has no navigation input for them,
//                                                  and its navigation would not use them
// io.BackendFlags carries HasGamepad exactly while the menu player is connected.
#include "app/input_state.h"
#include "pc_menu_font.h"
#include "pc_menu_pulses.h"
#include "pc_menu_state.h"

#include <imgui.h>

#include <algorithm>
#include <array>

namespace app::menu {

namespace {

struct NavigationKey {
    ImGuiKey key;
    int scancode;
};
constexpr std::array<NavigationKey, 10> kNavigationKeys{{
    {ImGuiKey_Tab, 43},
    {ImGuiKey_Space, 44},
    {ImGuiKey_RightArrow, 79},
    {ImGuiKey_LeftArrow, 80},
    {ImGuiKey_DownArrow, 81},
    {ImGuiKey_UpArrow, 82},
    {ImGuiKey_Home, 74},
    {ImGuiKey_End, 77},
    {ImGuiKey_PageUp, 75},
    {ImGuiKey_PageDown, 78},
}};
constexpr std::array<int, 2> kActivateKeys{40, 88};  // Return, keypad Enter

struct PadInput {
    ImGuiNavInput input;
    int control;
    bool modifier = false;  // held for as long as the button is, not pulsed
};
// SDL controller buttons.
constexpr std::array<PadInput, 12> kPadButtons{{
    {ImGuiNavInput_Activate, 0},
    {ImGuiNavInput_Cancel, 1},
    {ImGuiNavInput_Menu, 2},
    {ImGuiNavInput_Input, 3},
    {ImGuiNavInput_DpadUp, 11},
    {ImGuiNavInput_DpadDown, 12},
    {ImGuiNavInput_DpadLeft, 13},
    {ImGuiNavInput_DpadRight, 14},
    {ImGuiNavInput_FocusPrev, 9},
    {ImGuiNavInput_TweakSlow, 9, true},
    {ImGuiNavInput_FocusNext, 10},
    {ImGuiNavInput_TweakFast, 10, true},
}};
// The left stick's half-axes: left X negative and positive, left Y negative (up) and positive.
constexpr std::array<PadInput, 4> kPadStick{{
    {ImGuiNavInput_LStickLeft, 100 - kAxisControlOffset},
    {ImGuiNavInput_LStickRight, 101 - kAxisControlOffset},
    {ImGuiNavInput_LStickUp, 102 - kAxisControlOffset},
    {ImGuiNavInput_LStickDown, 103 - kAxisControlOffset},
}};
constexpr bool within_controls(const PadInput& pad) { return pad.control >= 0 && pad.control < kGamepadControlCount; }
constexpr bool is_button(const PadInput& pad) { return pad.control >= 0 && pad.control < kGamepadButtonCount; }
static_assert(std::all_of(kPadButtons.begin(), kPadButtons.end(), is_button));
static_assert(std::all_of(kPadStick.begin(), kPadStick.end(), within_controls));
constexpr float kAnalogPressed = 0.1f;

void feed_keyboard(ImGuiIO& io, const NavigationFrame& pulses, bool open) {
    // The window's SDL back end reports Return itself and names it Enter, which 1.86 takes as the
    // request for text input on a slider; Return reaches the menu only as Activate, below.
    io.KeyMap[ImGuiKey_Enter] = -1;
    io.KeyMap[ImGuiKey_KeyPadEnter] = -1;
    for (const NavigationKey& key : kNavigationKeys) {
        io.KeyMap[key.key] = key.scancode;
        io.KeysDown[key.scancode] = open && pulses.keys[key.scancode];
    }
    const bool activate = open && std::any_of(kActivateKeys.begin(), kActivateKeys.end(),
                                              [&](int scancode) { return pulses.keys[scancode]; });
    if (activate) {
        io.NavInputs[ImGuiNavInput_Activate] = 1.0f;
    }
}

void feed_gamepad(ImGuiIO& io, const GamepadState& pad, const std::array<bool, kGamepadButtonCount>& pulses,
                  bool report) {
    if (pad.connected) {
        io.BackendFlags |= ImGuiBackendFlags_HasGamepad;
    } else {
        io.BackendFlags &= ~ImGuiBackendFlags_HasGamepad;
    }
    for (const PadInput& button : kPadButtons) {
        const bool down =
            button.modifier ? pad.controls[button.control] > kNavigationButtonPressed : pulses[button.control];
        io.NavInputs[button.input] = report && down ? 1.0f : 0.0f;
    }
    for (const PadInput& direction : kPadStick) {
        const float value = pad.controls[direction.control];
        io.NavInputs[direction.input] = report && value > kAnalogPressed ? value : 0.0f;
    }
}

}  // namespace

void feed_navigation() {
    if (ImGui::GetCurrentContext() == nullptr) {
        return;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    fit_font_to_display(io);
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
    const InputSnapshot navigation = navigation_snapshot();
    const NavigationFrame pulses = navigation_frame();
    const bool open = is_open();
    const int player = std::clamp(menu_player(), 0, kPlayerCount - 1);
    const GamepadState& pad = navigation.pads[player];
    // The gamepad first: its A and the keyboard's Return both press Activate.
    feed_gamepad(io, pad, pulses.buttons[player], pad.connected && input_accepted() && open && capture().action < 0);
    feed_keyboard(io, pulses, open);
}

}  // namespace app::menu
