#include "app/input_evaluation.h"
#include "osemu/os_records.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
// The console's button bit of each action that is a button (actions 0..13).
constexpr std::array<std::uint16_t, 14> kButtonBits{
    0x8000, 0x4000, 0x2000, 0x1000, 0x0020, 0x0010, 0x0800, 0x0400, 0x0200, 0x0100, 0x0008, 0x0004, 0x0002, 0x0001,
};
// The C buttons sit on sticks and triggers, whose rest positions drift: they need a firm push.
constexpr float kButtonThreshold = 0.01f;
constexpr float kCButtonThreshold = 0.32f;
// Z, R, D-pad up and down and the C buttons steer the camera instead of the game in camera mode.
constexpr std::uint16_t kCameraModeButtonMask = static_cast<std::uint16_t>(
    ~(osemu::kContButtonZ | osemu::kContButtonR | osemu::kContButtonUp | osemu::kContButtonDown |
      osemu::kContButtonCUp | osemu::kContButtonCDown | osemu::kContButtonCLeft | osemu::kContButtonCRight));

float threshold(int action) { return action >= kActionCUp ? kCButtonThreshold : kButtonThreshold; }

bool any_key_bound(const PlayerBindings& bindings) {
    return std::any_of(bindings.keys.begin(), bindings.keys.begin() + kActionStickRight + 1,
                       [](std::int32_t key) { return key > 0; });
}

struct PlayerValues {
    std::array<float, kActionCount> value{};
    float operator[](int action) const { return value[action]; }
};

PlayerValues values_of(const PlayerBindings& bindings, const InputSnapshot& snapshot, const GamepadState& pad) {
    PlayerValues values;
    for (int action = 0; action < kActionCount; ++action) {
        values.value[action] = action_value(bindings, action, snapshot, pad);
    }
    return values;
}

std::uint16_t buttons_of(const PlayerValues& values) {
    std::uint16_t buttons = 0;
    for (int action = 0; action < static_cast<int>(kButtonBits.size()); ++action) {
        if (values[action] > threshold(action)) {
            buttons |= kButtonBits[action];
        }
    }
    return buttons;
}

void set_stick(const PlayerValues& values, PlayerRecord& record) {
    float x = values[kActionStickRight] - values[kActionStickLeft];
    float y = values[kActionStickUp] - values[kActionStickDown];
    const float length = std::sqrt(x * x + y * y);
    if (length > 1.0f) {
        x /= length;
        y /= length;
    }
    record.x = x;
    record.y = y;
}

CameraInput camera_input_of(const PlayerValues& v, const InputSnapshot& snapshot, const EvaluationContext& context,
                            bool z_now) {
    const bool r_held = v[kActionR] > kButtonThreshold;
    const float c_vertical = v[kActionCDown] - v[kActionCUp];
    CameraInput camera;
    camera.yaw = v[kActionCRight] - v[kActionCLeft];
    camera.pitch = r_held ? 0.0f : c_vertical;
    camera.mouse_x = context.mouse_x;
    camera.mouse_y = context.mouse_y;
    camera.zoom = std::max(v[kActionDpadDown], v[kActionZoomOut]) - std::max(v[kActionDpadUp], v[kActionZoomIn]) +
                  (r_held ? c_vertical : 0.0f);
    camera.wheel = snapshot.focus ? context.wheel : 0.0f;
    camera.recentre = z_now && !context.previous_z;
    return camera;
}
}  // namespace

float action_value(const PlayerBindings& bindings, int action, const InputSnapshot& snapshot, const GamepadState& pad) {
    const std::int32_t key = bindings.keys[action];
    const float key_value = key > 0 && key < kScancodeCount && snapshot.keys[key] != 0 ? 1.0f : 0.0f;
    const std::int32_t code = bindings.gamepad[action];
    float pad_value = 0.0f;
    if (code >= 0 && code < kGamepadButtonCount) {
        pad_value = pad.controls[code];
    } else if (code >= kFirstAxisCode && code <= kLastAxisCode) {
        pad_value = pad.controls[code - kAxisControlOffset];
    }
    return std::max(key_value, pad_value);
}

Evaluation evaluate_players(const InputSnapshot& snapshot, const std::array<PlayerBindings, kPlayerCount>& bindings,
                            const EvaluationContext& context) {
    Evaluation result;
    result.z_held = context.camera_mode && context.previous_z;
    for (int p = 0; p < kPlayerCount; ++p) {
        PlayerRecord& record = result.players[p];
        record.connected = p == 0 || snapshot.pads[p].connected || any_key_bound(bindings[p]);
        if (!context.input_enabled || !context.game_gets_input) {
            continue;
        }
        const PlayerValues values = values_of(bindings[p], snapshot, snapshot.pads[p]);
        record.buttons = buttons_of(values);
        if (p == 0) {
            const bool z_now = values[kActionZ] > kButtonThreshold;
            if (context.camera_mode) {
                result.camera = camera_input_of(values, snapshot, context, z_now);
                record.buttons &= kCameraModeButtonMask;
            }
            result.z_held = z_now;
        }
        set_stick(values, record);
    }
    return result;
}

}  // namespace app
