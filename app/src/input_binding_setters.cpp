#include "app/input_bindings.h"

#include "settings_store.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {
bool is_player(int player) { return player >= 0 && player < kPlayerCount; }
}  // namespace

void input_bindings_set(int action, bool gamepad, std::int32_t code, int player) {
    if (action < 0 || action >= kActionCount || !is_player(player) ||
        !(gamepad ? is_valid_gamepad_code(code) : is_valid_key_code(code))) {
        return;
    }
    auto& store = settings_store();
    std::lock_guard lock(store.mutex);
    auto& codes = gamepad ? store.fields.bindings[player].gamepad : store.fields.bindings[player].keys;
    const std::int32_t unbound = gamepad ? kUnboundGamepad : kUnboundKey;
    if (code != unbound) {
        // One control drives one action: the action that held the code takes over the old one.
        const std::int32_t previous = codes[action];
        std::replace(codes.begin(), codes.end(), code, previous);
    }
    codes[action] = code;
    pc_settings_save(store, SettingsDocument::Input);
}

void input_bindings_restore_defaults(int player) {
    if (!is_player(player)) {
        return;
    }
    auto& store = settings_store();
    std::lock_guard lock(store.mutex);
    store.fields.bindings[player] = default_player_bindings(player);
    pc_settings_save(store, SettingsDocument::Input);
}

void input_set_dead_zone(float fraction, int player) {
    if (!std::isfinite(fraction) || !is_player(player)) {
        return;
    }
    auto& store = settings_store();
    std::lock_guard lock(store.mutex);
    store.fields.bindings[player].dead_zone = std::clamp(fraction, kMinDeadZone, kMaxDeadZone);
    pc_settings_save(store, SettingsDocument::Input);
}

void input_set_background_gamepad(bool enabled) {
    auto& store = settings_store();
    std::lock_guard lock(store.mutex);
    store.fields.background_gamepad_input = enabled;
    pc_settings_save(store, SettingsDocument::Input);
}

}  // namespace app
