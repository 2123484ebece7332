#include "app/input_devices.h"

#include "runtime/native_hooks/overlay_tracking.h"
#include "runtime/native_hooks/shell.h"

#include "app/input_evaluation.h"
#include "app/pc_settings.h"
#include "app/shell_hooks.h"
#include "controller_slots.h"
#include "osemu/callbacks.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace app {

namespace {
struct SharedPlayers {
    std::mutex mutex;
    std::array<PlayerRecord, kPlayerCount> players;
};

SharedPlayers& shared() {
    static SharedPlayers instance;
    return instance;
}

// Main-thread state of the evaluation.
struct DeviceState {
    ControllerSlots slots;
    // Cleared by a game reset on the Gfx Thread.
    std::atomic<bool> previous_z{false};
    float wheel = 0.0f;
    std::optional<bool> background_hint;
};

DeviceState& devices() {
    static DeviceState instance;
    return instance;
}

std::atomic<bool> g_input_enabled{true};
std::atomic<std::uint64_t> g_input_passes{0};

bool has_focus(SDL_Window* window) {
    return window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void copy_keyboard(InputSnapshot& snapshot) {
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    std::memcpy(snapshot.keys.data(), state, static_cast<std::size_t>(std::min(count, kScancodeCount)));
}

// The relative mouse motion of this pass, when the camera captures the mouse.
std::pair<float, float> camera_mouse_motion(bool wanted) {
    int dx = 0;
    int dy = 0;
    SDL_GetRelativeMouseState(&dx, &dy);
    const bool was_on = SDL_GetRelativeMouseMode() == SDL_TRUE;
    if (wanted != was_on) {
        SDL_SetRelativeMouseMode(wanted ? SDL_TRUE : SDL_FALSE);
    }
    if (!was_on || !wanted) {
        return {0.0f, 0.0f};
    }
    return {static_cast<float>(dx), static_cast<float>(dy)};
}
}  // namespace

void input_devices_init_from_environment() { g_input_enabled.store(std::getenv("VELM_NO_INPUT") == nullptr); }

void input_set_background_hint(bool background) {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, background ? "1" : "0");
    devices().background_hint = background;
}

void input_update(SDL_Window* window) {
    auto& dev = devices();
    dev.slots.update();
    const PcSettings settings = get_pc_settings();
    if (dev.background_hint != settings.background_gamepad_input) {
        input_set_background_hint(settings.background_gamepad_input);
    }

    InputSnapshot snapshot;
    snapshot.focus = has_focus(window);
    snapshot.background = settings.background_gamepad_input;
    if (snapshot.focus) {
        copy_keyboard(snapshot);
    }
    const bool read_pads = snapshot.focus || snapshot.background;
    for (int p = 0; p < kPlayerCount; ++p) {
        snapshot.pads[p] = dev.slots.read(p, settings.bindings[p].dead_zone, read_pads);
    }

    EvaluationContext context;
    context.input_enabled = g_input_enabled.load();
    context.game_gets_input = !pc_menu_filter_input(snapshot);
    context.camera_mode = context.input_enabled && context.game_gets_input && !pc_menu_capture_active() &&
                          settings.camera_modern && native_camera_input_recent();
    const auto [mouse_x, mouse_y] =
        camera_mouse_motion(context.camera_mode && snapshot.focus && settings.camera_capture_mouse);
    context.mouse_x = mouse_x;
    context.mouse_y = mouse_y;
    context.wheel = dev.wheel;
    context.previous_z = dev.previous_z.load();
    if (!context.camera_mode) {
        native_camera_input_reset();
    }

    const Evaluation evaluation = evaluate_players(snapshot, settings.bindings, context);
    if (evaluation.camera) {
        const CameraInput& c = *evaluation.camera;
        native_camera_input_accumulate(c.yaw, c.pitch, c.mouse_x, c.mouse_y, c.zoom, c.wheel, c.recentre);
    }
    dev.previous_z.store(evaluation.z_held);
    dev.wheel = 0.0f;

    auto& players = shared();
    {
        std::lock_guard lock(players.mutex);
        players.players = evaluation.players;
    }
    g_input_passes.fetch_add(1, std::memory_order_release);
}

std::uint64_t input_passes() { return g_input_passes.load(std::memory_order_acquire); }

void input_camera_wheel(float amount) {
    if (native_camera_input_recent() && !pc_menu_is_open()) {
        devices().wheel += amount;
    }
}

bool input_get(int port, std::uint16_t* buttons, float* x, float* y) {
    *buttons = 0;
    *x = 0.0f;
    *y = 0.0f;
    if (osemu::device_kind(input_device_info(port)) == osemu::kDeviceNone) {
        return false;
    }
    // The menu keeps the game's controllers connected but still.
    if (!pc_menu_is_open()) {
        auto& players = shared();
        std::lock_guard lock(players.mutex);
        const PlayerRecord& record = players.players[port];
        *buttons = record.buttons;
        *x = record.x;
        *y = record.y;
    }
    return true;
}

std::uint64_t input_device_info(int port) {
    if (!g_input_enabled.load() || port < 0 || port >= kPlayerCount) {
        return osemu::kDeviceNone;
    }
    auto& players = shared();
    std::lock_guard lock(players.mutex);
    return port == 0 || players.players[port].connected ? osemu::kDeviceController : osemu::kDeviceNone;
}

std::uint8_t input_connected_mask() {
    if (!g_input_enabled.load()) {
        return 0;
    }
    auto& players = shared();
    std::lock_guard lock(players.mutex);
    std::uint8_t mask = 1;
    for (int p = 1; p < kPlayerCount; ++p) {
        mask |= static_cast<std::uint8_t>(players.players[p].connected ? 1u << p : 0u);
    }
    return mask;
}

void install_input_hooks() { ::input_connected_mask.install(input_connected_mask); }

std::mutex& input_devices_mutex() { return shared().mutex; }

void input_reset() {
    shared().players = {};
    devices().previous_z.store(false);
}

void input_shutdown() {
    devices().slots.close_all();
    // A closed controller reports nothing: a read after the shell's end (or a shell set up again)
    // finds buttons released and sticks centred, not the last pass's values.
    std::lock_guard lock(shared().mutex);
    input_reset();
}

}  // namespace app
