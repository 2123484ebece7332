// The PC menu's input gate: on every input poll it decides what the game may see, toggles the menu
// on Escape or a gamepad's Back, and takes the key or control a binding capture waits for. Held
// inputs are masked until released whenever the menu opens or closes or input is refused, so a key
// that closed the menu never reaches the game as a fresh press, and a key that opened it never
// activates a menu button.

#include "pc_menu_state.h"

#include "pc_menu_pulses.h"

#include "app/input_devices.h"
#include "runtime/native_hooks/shell.h"

#include <atomic>
#include <mutex>
#include <optional>

namespace app::menu {

namespace {

// A control counts for the game above this value, for the menu's navigation above the next one.
constexpr float kGameControlThreshold = 0.01f;
constexpr float kNavigationControlThreshold = 0.1f;
// Back toggles the menu when it crosses the middle.
constexpr float kBackPressThreshold = 0.5f;
// A gamepad capture arms once every control rests at most here, and takes a control that crosses
// the next one: a stick resting off centre neither arms it nor binds itself.
constexpr float kCaptureRestThreshold = 0.35f;
constexpr float kCapturePressThreshold = 0.65f;

using ControlMasks = std::array<std::array<bool, kGamepadControlCount>, kPlayerCount>;

struct Masks {
    std::array<bool, kScancodeCount> keys{};
    ControlMasks controls{};
};

struct GateState {
    CaptureState capture;
    int menu_player = 0;
    bool relatch = false;  // the next poll withholds every held input
    bool lacked_focus = false;
    bool accepted = false;
    InputSnapshot previous;
    Masks game;
    Masks navigation;
    std::array<NavigationPulse, kScancodeCount> key_pulses;
    std::array<std::array<NavigationPulse, kGamepadButtonCount>, kPlayerCount> button_pulses;
};

// Guarded by input_devices_mutex().
GateState& gate() {
    static GateState instance;
    return instance;
}

std::atomic<bool> g_open{false};
std::atomic<bool> g_exit_request{false};

struct Binding {
    int action;
    bool gamepad;
    std::int32_t code;
    int player;
};

bool is_player(int player) { return player >= 0 && player < kPlayerCount; }

bool same_controller(const GamepadState& now, const GamepadState& before) {
    return now.instance_id == before.instance_id;
}

// What was pressed before the masks were rebuilt (before the menu opened or closed, before a
// capture) is no press for the menu.
void reset_pulses(GateState& s) {
    for (NavigationPulse& pulse : s.key_pulses) {
        pulse.reset();
    }
    for (auto& player : s.button_pulses) {
        for (NavigationPulse& pulse : player) {
            pulse.reset();
        }
    }
}

void rebuild_navigation(GateState& s, const InputSnapshot& snapshot) {
    reset_pulses(s);
    for (int k = 0; k < kScancodeCount; ++k) {
        s.navigation.keys[k] = snapshot.keys[k] != 0;
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        for (int j = 0; j < kGamepadControlCount; ++j) {
            s.navigation.controls[p][j] = snapshot.pads[p].controls[j] > kNavigationControlThreshold;
        }
    }
}

void end_capture(GateState& s, const InputSnapshot& snapshot) {
    s.capture.action = -1;
    s.capture.armed = false;
    rebuild_navigation(s, snapshot);
}

bool escape_pressed(const GateState& s, const InputSnapshot& snapshot) {
    return snapshot.focus && snapshot.keys[kMenuKey] != 0 && s.previous.keys[kMenuKey] == 0;
}

bool back_pressed(const GateState& s, const InputSnapshot& snapshot, int player) {
    const GamepadState& now = snapshot.pads[player];
    const GamepadState& before = s.previous.pads[player];
    return now.connected && same_controller(now, before) && now.controls[kMenuGamepadButton] > kBackPressThreshold &&
           before.controls[kMenuGamepadButton] <= kBackPressThreshold;
}

// Escape or Back: opens or closes the menu, or ends a capture and leaves the menu open.
bool detect_toggle(GateState& s, const InputSnapshot& snapshot) {
    const bool escape = escape_pressed(s, snapshot);
    std::optional<int> back_player;
    for (int p = 0; p < kPlayerCount && !back_player; ++p) {
        if (back_pressed(s, snapshot, p)) {
            back_player = p;
        }
    }
    if (!escape && !back_player) {
        return false;
    }
    if (!escape) {
        s.menu_player = *back_player;
    }
    if (s.capture.action < 0) {
        g_open.store(!g_open.load());
        s.capture.armed = false;
        s.relatch = true;
    } else {
        s.capture.action = -1;
        s.capture.armed = false;
    }
    rebuild_navigation(s, snapshot);
    return true;
}

// A keyboard capture needs the window's focus; a gamepad capture needs the controller it began with.
void cancel_lost_capture(GateState& s, const InputSnapshot& snapshot) {
    if (s.capture.action < 0) {
        return;
    }
    const GamepadState& pad = snapshot.pads[s.capture.player];
    const bool lost = s.capture.kind == CaptureKind::Keyboard
                          ? !snapshot.focus
                          : !pad.connected || pad.instance_id != s.capture.instance_id;
    if (lost) {
        end_capture(s, snapshot);
    }
}

void update_game_masks(GateState& s, const InputSnapshot& snapshot, bool accepted) {
    const bool open = g_open.load();
    const bool withhold_all = s.relatch || open || s.lacked_focus || !snapshot.focus;
    for (int k = 0; k < kScancodeCount; ++k) {
        s.game.keys[k] = snapshot.keys[k] != 0 && (withhold_all || s.game.keys[k]);
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        const GamepadState& pad = snapshot.pads[p];
        const bool withhold_controls = s.relatch || open || !accepted || !same_controller(pad, s.previous.pads[p]);
        for (int j = 0; j < kGamepadControlCount; ++j) {
            bool& mask = s.game.controls[p][j];
            mask = pad.controls[j] > kGameControlThreshold && (withhold_controls || mask);
        }
    }
}

void update_navigation_masks(GateState& s, const InputSnapshot& snapshot) {
    for (int k = 0; k < kScancodeCount; ++k) {
        bool& mask = s.navigation.keys[k];
        mask = mask && snapshot.keys[k] != 0 && snapshot.focus;
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        const GamepadState& pad = snapshot.pads[p];
        const bool kept = pad.connected && same_controller(pad, s.previous.pads[p]);
        for (int j = 0; j < kGamepadControlCount; ++j) {
            bool& mask = s.navigation.controls[p][j];
            mask = mask && kept && pad.controls[j] > kNavigationControlThreshold;
        }
    }
}

// The pulses follow what the menu's navigation may see: unmasked keys, unmasked buttons pressed.
void poll_pulses(GateState& s, const InputSnapshot& snapshot) {
    const auto now = navigation_now();
    for (int k = 0; k < kScancodeCount; ++k) {
        s.key_pulses[k].poll(snapshot.keys[k] != 0 && !s.navigation.keys[k], now);
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        for (int j = 0; j < kGamepadButtonCount; ++j) {
            const bool held = snapshot.pads[p].controls[j] > kNavigationButtonPressed && !s.navigation.controls[p][j];
            s.button_pulses[p][j].poll(held, now);
        }
    }
}

std::int32_t control_code(int control) {
    return control < kGamepadButtonCount ? control : control + kAxisControlOffset;
}

bool nothing_held(const CaptureState& capture, const InputSnapshot& snapshot) {
    if (capture.kind == CaptureKind::Keyboard) {
        for (const std::uint8_t key : snapshot.keys) {
            if (key != 0) {
                return false;
            }
        }
        return true;
    }
    for (const float value : snapshot.pads[capture.player].controls) {
        if (value > kCaptureRestThreshold) {
            return false;
        }
    }
    return true;
}

// The first key or control pressed since the last poll that may be bound.
std::optional<std::int32_t> pressed_code(const GateState& s, const InputSnapshot& snapshot) {
    if (s.capture.kind == CaptureKind::Keyboard) {
        for (int k = 1; k < kScancodeCount; ++k) {
            if (snapshot.keys[k] != 0 && s.previous.keys[k] == 0 && is_valid_key_code(k)) {
                return k;
            }
        }
        return std::nullopt;
    }
    const auto& now = snapshot.pads[s.capture.player].controls;
    const auto& before = s.previous.pads[s.capture.player].controls;
    for (int j = 0; j < kGamepadControlCount; ++j) {
        if (now[j] > kCapturePressThreshold && before[j] <= kCapturePressThreshold &&
            is_valid_gamepad_code(control_code(j))) {
            return control_code(j);
        }
    }
    return std::nullopt;
}

// Waits for everything to be released, then takes the next press; what it takes is stored once the
// input mutex is released.
std::optional<Binding> run_capture(GateState& s, const InputSnapshot& snapshot) {
    if (!s.capture.armed) {
        s.capture.armed = nothing_held(s.capture, snapshot);
        return std::nullopt;
    }
    const std::optional<std::int32_t> code = pressed_code(s, snapshot);
    if (!code) {
        return std::nullopt;
    }
    const Binding binding{s.capture.action, s.capture.kind == CaptureKind::Gamepad, *code, s.capture.player};
    end_capture(s, snapshot);
    return binding;
}

void apply_game_masks(const GateState& s, InputSnapshot& snapshot) {
    for (int k = 0; k < kScancodeCount; ++k) {
        if (s.game.keys[k] || !snapshot.focus) {
            snapshot.keys[k] = 0;
        }
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        for (int j = 0; j < kGamepadControlCount; ++j) {
            if (s.game.controls[p][j]) {
                snapshot.pads[p].controls[j] = 0.0f;
            }
        }
    }
}

}  // namespace

bool filter_input(InputSnapshot& snapshot) {
    std::optional<Binding> binding;
    bool accepted = false;
    {
        std::lock_guard lock(input_devices_mutex());
        GateState& s = gate();
        accepted = snapshot.focus || snapshot.background;
        bool toggled = false;
        if (!accepted) {
            s.relatch = true;
            end_capture(s, snapshot);
        } else {
            toggled = detect_toggle(s, snapshot);
        }
        cancel_lost_capture(s, snapshot);
        update_game_masks(s, snapshot, accepted);
        update_navigation_masks(s, snapshot);
        s.lacked_focus = !snapshot.focus;
        s.relatch = false;
        if (accepted && s.capture.action >= 0 && !toggled) {
            binding = run_capture(s, snapshot);
        }
        s.previous = snapshot;
        s.accepted = accepted;
        poll_pulses(s, snapshot);
        apply_game_masks(s, snapshot);
    }
    if (binding) {
        input_bindings_set(binding->action, binding->gamepad, binding->code, binding->player);
    }
    return g_open.load() || !accepted;
}

bool is_open() { return g_open.load(); }

void set_open(bool open) {
    {
        std::lock_guard lock(input_devices_mutex());
        GateState& s = gate();
        g_open.store(open);
        s.relatch = true;
        end_capture(s, s.previous);
    }
    // The camera must not turn by what was accumulated before the menu took the input.
    native_camera_input_reset();
}

bool capture_active() {
    std::lock_guard lock(input_devices_mutex());
    return gate().capture.action >= 0;
}

CaptureState capture() {
    std::lock_guard lock(input_devices_mutex());
    return gate().capture;
}

void begin_capture(int action, CaptureKind kind, int player) {
    if (action < 0 || action >= kActionCount || !is_player(player)) {
        return;
    }
    std::lock_guard lock(input_devices_mutex());
    GateState& s = gate();
    const GamepadState& pad = s.previous.pads[player];
    if (kind == CaptureKind::Gamepad && !pad.connected) {
        return;
    }
    s.capture = CaptureState{action, kind, player, pad.instance_id, false};
    rebuild_navigation(s, s.previous);
}

void cancel_capture() {
    std::lock_guard lock(input_devices_mutex());
    GateState& s = gate();
    end_capture(s, s.previous);
}

int menu_player() {
    std::lock_guard lock(input_devices_mutex());
    const GateState& s = gate();
    if (s.previous.pads[s.menu_player].connected) {
        return s.menu_player;
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        if (s.previous.pads[p].connected) {
            return p;
        }
    }
    return 0;
}

InputSnapshot navigation_snapshot() {
    std::lock_guard lock(input_devices_mutex());
    const GateState& s = gate();
    InputSnapshot snapshot = s.previous;
    for (int k = 0; k < kScancodeCount; ++k) {
        if (s.navigation.keys[k]) {
            snapshot.keys[k] = 0;
        }
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        for (int j = 0; j < kGamepadControlCount; ++j) {
            if (s.navigation.controls[p][j]) {
                snapshot.pads[p].controls[j] = 0.0f;
            }
        }
    }
    return snapshot;
}

NavigationFrame navigation_frame() {
    std::lock_guard lock(input_devices_mutex());
    GateState& s = gate();
    const auto now = navigation_now();
    NavigationFrame frame;
    for (int k = 0; k < kScancodeCount; ++k) {
        frame.keys[k] = s.key_pulses[k].frame(now);
    }
    for (int p = 0; p < kPlayerCount; ++p) {
        for (int j = 0; j < kGamepadButtonCount; ++j) {
            frame.buttons[p][j] = s.button_pulses[p][j].frame(now);
        }
    }
    return frame;
}

bool input_accepted() {
    std::lock_guard lock(input_devices_mutex());
    return gate().accepted;
}

void request_exit() { g_exit_request.store(true); }

bool take_exit_request() { return g_exit_request.exchange(false); }

}  // namespace app::menu
