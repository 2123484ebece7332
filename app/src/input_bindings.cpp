#include "app/input_bindings.h"

#include <SDL2/SDL.h>

namespace app {

namespace {
constexpr std::array<ActionInfo, kActionCount> kActions{{
    {"n64_a", "A", 44, 0},
    {"n64_b", "B", 6, 1},
    {"n64_z", "Z", 29, 109},
    {"n64_start", "Start", 40, 6},
    {"n64_l", "L", 20, 9},
    {"n64_r", "R", 8, 10},
    {"dpad_up", "D-pad Up", 82, 11},
    {"dpad_down", "D-pad Down", 81, 12},
    {"dpad_left", "D-pad Left", 80, 13},
    {"dpad_right", "D-pad Right", 79, 14},
    {"c_up", "C Up", 12, 106},
    {"c_down", "C Down", 14, 107},
    {"c_left", "C Left", 13, 104},
    {"c_right", "C Right", 15, 105},
    {"move_up", "Stick Up", 26, 102},
    {"move_down", "Stick Down", 22, 103},
    {"move_left", "Stick Left", 4, 100},
    {"move_right", "Stick Right", 7, 101},
    {"camera_zoom_in", "Camera zoom in", 75, -1},
    {"camera_zoom_out", "Camera zoom out", 78, -1},
}};

struct NamedGamepadCode {
    std::int32_t code;
    const char* name;
};
// The codes the PC menu offers, in the order of the menu; a code's position is its stored value.
constexpr std::array<NamedGamepadCode, 24> kNamedGamepadCodes{{
    {-1, "Unbound"},
    {0, "A"},
    {1, "B"},
    {2, "X"},
    {3, "Y"},
    {6, "Start"},
    {9, "LB"},
    {10, "RB"},
    {109, "LT"},
    {111, "RT"},
    {7, "Left stick click"},
    {8, "Right stick click"},
    {11, "D-pad up"},
    {12, "D-pad down"},
    {13, "D-pad left"},
    {14, "D-pad right"},
    {102, "Left stick up"},
    {103, "Left stick down"},
    {100, "Left stick left"},
    {101, "Left stick right"},
    {106, "Right stick up"},
    {107, "Right stick down"},
    {104, "Right stick left"},
    {105, "Right stick right"},
}};

constexpr std::int64_t kUnlistedStoredBase = 1000;
constexpr std::int64_t kUnlistedStoredLast = 1200;

const NamedGamepadCode* find_named(std::int32_t code) {
    for (const auto& named : kNamedGamepadCodes) {
        if (named.code == code) {
            return &named;
        }
    }
    return nullptr;
}
}  // namespace

const std::array<ActionInfo, kActionCount>& input_actions() { return kActions; }

PlayerBindings default_player_bindings(int player) {
    PlayerBindings bindings;
    for (int action = 0; action < kActionCount; ++action) {
        bindings.keys[action] = player == 0 ? kActions[action].default_key : kUnboundKey;
        bindings.gamepad[action] = kActions[action].default_gamepad;
    }
    return bindings;
}

std::array<std::int32_t, kActionCount> earlier_default_keys() {
    auto keys = default_player_bindings(0).keys;
    keys[kActionA] = 29;
    keys[kActionB] = 27;
    keys[kActionZ] = 44;
    return keys;
}

bool is_valid_key_code(std::int32_t code) {
    return static_cast<std::uint32_t>(code) < static_cast<std::uint32_t>(kScancodeCount) && code != kMenuKey;
}

bool is_valid_gamepad_code(std::int32_t code) {
    if (code == kUnboundGamepad) {
        return true;
    }
    if (code >= 0 && code < kGamepadButtonCount) {
        return code != kMenuGamepadButton;
    }
    return code >= kFirstAxisCode && code <= kLastAxisCode;
}

std::int64_t gamepad_code_to_stored(std::int32_t code) {
    if (const auto* named = find_named(code)) {
        return named - kNamedGamepadCodes.data();
    }
    return kUnlistedStoredBase + code;
}

std::optional<std::int32_t> gamepad_code_from_stored(std::int64_t stored) {
    std::int32_t code;
    if (stored >= 0 && stored < static_cast<std::int64_t>(kNamedGamepadCodes.size())) {
        code = kNamedGamepadCodes[static_cast<std::size_t>(stored)].code;
    } else if (stored >= kUnlistedStoredBase && stored <= kUnlistedStoredLast) {
        code = static_cast<std::int32_t>(stored - kUnlistedStoredBase);
    } else {
        return std::nullopt;
    }
    if (!is_valid_gamepad_code(code)) {
        return std::nullopt;
    }
    return code;
}

std::string gamepad_code_name(std::int32_t code) {
    if (const auto* named = find_named(code)) {
        return named->name;
    }
    const char* name = nullptr;
    std::string suffix;
    if (code >= kGamepadButtonCount) {
        name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>((code - kFirstAxisCode) / 2));
        suffix = code % 2 != 0 ? " +" : " -";
    } else {
        name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(code));
    }
    return name != nullptr ? name + suffix : "Unknown";
}

std::string key_code_name(std::int32_t code) {
    if (code <= kUnboundKey || code >= kScancodeCount) {
        return "Unbound";
    }
    const char* name = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    return name != nullptr && name[0] != '\0' ? name : "Unbound";
}

}  // namespace app
