#pragma once
// One pass of input as the devices gave it, and the four player records the game reads.

#include "app/input_bindings.h"

#include <array>
#include <cstdint>
#include <string>

namespace app {

// SDL controller buttons 0..20, then per axis (left X, left Y, right X, right Y, left trigger,
// right trigger) its negative half and its positive half, each 0..1. A gamepad code of 0..20
// indexes a button; an axis code c indexes c - 79.
constexpr int kGamepadControlCount = kGamepadButtonCount + 12;
constexpr int kAxisControlOffset = kFirstAxisCode - kGamepadButtonCount;

struct GamepadState {
    std::array<float, kGamepadControlCount> controls{};
    bool connected = false;
    std::int32_t instance_id = -1;
    std::string name;
};

struct InputSnapshot {
    std::array<std::uint8_t, kScancodeCount> keys{};  // 1 while pressed; all 0 without window focus
    std::array<GamepadState, kPlayerCount> pads;
    bool focus = false;
    bool background = false;  // gamepads count while the window is in the background
};

struct PlayerRecord {
    std::uint16_t buttons = 0;  // the console's button bits
    float x = 0.0f;             // right positive; (x, y) within the unit circle
    float y = 0.0f;             // up positive
    bool connected = false;
};

}  // namespace app
