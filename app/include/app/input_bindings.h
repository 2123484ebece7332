#pragma once
// The twenty console actions each of four players binds to one keyboard key and one gamepad
// control, the two code spaces, and how a gamepad code is stored in the input settings file.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace app {

constexpr int kPlayerCount = 4;
constexpr int kActionCount = 20;

// Keyboard codes are SDL scancodes; gamepad codes are SDL controller buttons 0..20 and the
// half-axes 100 + 2 * axis + (0 negative, 1 positive).
constexpr std::int32_t kUnboundKey = 0;
constexpr std::int32_t kUnboundGamepad = -1;
constexpr std::int32_t kScancodeCount = 512;
constexpr std::int32_t kMenuKey = 41;           // Escape opens the PC menu
constexpr std::int32_t kMenuGamepadButton = 4;  // Back opens the PC menu
constexpr std::int32_t kGamepadButtonCount = 21;
constexpr std::int32_t kFirstAxisCode = 100;
constexpr std::int32_t kLastAxisCode = 111;

enum Action : int {
    kActionA,
    kActionB,
    kActionZ,
    kActionStart,
    kActionL,
    kActionR,
    kActionDpadUp,
    kActionDpadDown,
    kActionDpadLeft,
    kActionDpadRight,
    kActionCUp,
    kActionCDown,
    kActionCLeft,
    kActionCRight,
    kActionStickUp,
    kActionStickDown,
    kActionStickLeft,
    kActionStickRight,
    kActionZoomIn,
    kActionZoomOut,
};

struct ActionInfo {
    const char* file_key;
    const char* label;
    std::int32_t default_key;      // player 1 only; other players start without keys
    std::int32_t default_gamepad;  // every player
};
const std::array<ActionInfo, kActionCount>& input_actions();

struct PlayerBindings {
    std::array<std::int32_t, kActionCount> keys{};
    std::array<std::int32_t, kActionCount> gamepad{};
    float dead_zone = 0.25f;  // fraction of full deflection
    bool operator==(const PlayerBindings&) const = default;
};

constexpr float kMinDeadZone = 0.05f;
constexpr float kMaxDeadZone = 0.5f;

PlayerBindings default_player_bindings(int player);
// Player 1's keys as earlier versions laid them out (A, B and Z elsewhere).
std::array<std::int32_t, kActionCount> earlier_default_keys();

bool is_valid_key_code(std::int32_t code);
bool is_valid_gamepad_code(std::int32_t code);

// The "gamepad" number of a binding object in the input settings file.
std::int64_t gamepad_code_to_stored(std::int32_t code);
// The code a stored value names, when it names a valid one.
std::optional<std::int32_t> gamepad_code_from_stored(std::int64_t stored);

std::string gamepad_code_name(std::int32_t code);
std::string key_code_name(std::int32_t code);

// Binding setters: each changes the settings store and saves the input file at once.
// A new code already held by another action of the same player and kind swaps with it.
void input_bindings_set(int action, bool gamepad, std::int32_t code, int player);
void input_bindings_restore_defaults(int player);
void input_set_dead_zone(float fraction, int player);
void input_set_background_gamepad(bool enabled);

}  // namespace app
