#include "settings_keys.h"

#include "json_fields.h"

#include <array>
#include <string>

namespace app {

namespace {
using namespace json_fields;

constexpr std::array<const char*, kPlayerCount - 1> kOtherPlayerKeys{"2", "3", "4"};
// Earlier versions stored player 1's keys and pads as arrays of 18 to 20 codes in action order.
constexpr std::size_t kEarlierMinCodes = 18;

void take_binding(const json& binding, int action, PlayerBindings& player) {
    if (const auto key = integer_in(binding, "keyboard", 0, kScancodeCount - 1)) {
        if (is_valid_key_code(static_cast<std::int32_t>(*key))) {
            player.keys[action] = static_cast<std::int32_t>(*key);
        }
    }
    if (const auto stored = integer_in(binding, "gamepad", 0, 1200)) {
        if (const auto code = gamepad_code_from_stored(*stored)) {
            player.gamepad[action] = *code;
        }
    }
}

void take_player(const json& object, PlayerBindings& player) {
    if (const auto percent = number_in(object, "stick_dead_zone_percent", 5.0, 50.0)) {
        player.dead_zone = static_cast<float>(*percent / 100.0);
    }
    const json* bindings = object_member(object, "bindings");
    if (bindings == nullptr) {
        return;
    }
    for (int action = 0; action < kActionCount; ++action) {
        if (const json* binding = object_member(*bindings, input_actions()[action].file_key)) {
            take_binding(*binding, action, player);
        }
    }
}

void put_player(json& object, const PlayerBindings& player) {
    object["stick_dead_zone_percent"] = float_value(player.dead_zone * 100.0f);
    json& bindings = ensure_object(object, "bindings");
    for (int action = 0; action < kActionCount; ++action) {
        bindings[input_actions()[action].file_key] =
            json{{"keyboard", player.keys[action]}, {"gamepad", gamepad_code_to_stored(player.gamepad[action])}};
    }
}

template <typename IsValid>
void take_code_array(const json& document, const char* key, std::array<std::int32_t, kActionCount>& codes,
                     IsValid is_valid) {
    const json* array = member(document, key);
    if (array == nullptr || !array->is_array() || array->size() < kEarlierMinCodes || array->size() > kActionCount) {
        return;
    }
    for (std::size_t i = 0; i < array->size(); ++i) {
        const json& element = (*array)[i];
        if (!element.is_number_integer()) {
            continue;
        }
        const auto code = element.get<std::int64_t>();
        if (code >= INT32_MIN && code <= INT32_MAX && is_valid(static_cast<std::int32_t>(code))) {
            codes[i] = static_cast<std::int32_t>(code);
        }
    }
}
}  // namespace

void take_input_keys(const json& document, PcSettings& s) {
    read_bool(document, "background_gamepad_input", s.background_gamepad_input);
    take_player(document, s.bindings[0]);
    const json* players = object_member(document, "players");
    if (players == nullptr) {
        return;
    }
    for (int p = 1; p < kPlayerCount; ++p) {
        if (const json* player = object_member(*players, kOtherPlayerKeys[p - 1])) {
            take_player(*player, s.bindings[p]);
        }
    }
}

void put_input_keys(json& document, const PcSettings& s) {
    document["version"] = kInputFileVersion;
    document["background_gamepad_input"] = s.background_gamepad_input;
    put_player(document, s.bindings[0]);
    json& players = ensure_object(document, "players");
    for (int p = 1; p < kPlayerCount; ++p) {
        put_player(ensure_object(players, kOtherPlayerKeys[p - 1]), s.bindings[p]);
    }
}

void take_earlier_input_keys(const json& document, PcSettings& s) {
    read_float(document, "deadzone", 0.05, 0.5, s.bindings[0].dead_zone);
    take_code_array(document, "keys", s.bindings[0].keys, is_valid_key_code);
    take_code_array(document, "pad", s.bindings[0].gamepad, is_valid_gamepad_code);
}

}  // namespace app
