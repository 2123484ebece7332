#include "controller_slots.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace app {

namespace {
constexpr float kAxisFullScale = 32767.0f;

std::string identity_of(SDL_GameController* controller) {
    SDL_Joystick* joystick = SDL_GameControllerGetJoystick(controller);
    char guid[64] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(joystick), guid, sizeof guid);
    std::string identity = std::string(guid) + ":";
    const char* serial = SDL_JoystickGetSerial(joystick);
    const char* path = SDL_JoystickPath(joystick);
    if (serial != nullptr && serial[0] != '\0') {
        identity += serial;
    } else if (path != nullptr) {
        identity += path;
    }
    return identity;
}

// Past the dead zone the remaining travel is stretched back to 0..1, so a light push is not lost.
float shaped_axis(Sint16 raw, float dead_zone) {
    const float extent = std::min(std::abs(static_cast<float>(raw)) / kAxisFullScale, 1.0f);
    if (extent <= dead_zone) {
        return 0.0f;
    }
    const float value = (extent - dead_zone) / (1.0f - dead_zone);
    return raw < 0 ? -value : value;
}
}  // namespace

void ControllerSlots::update() {
    for (auto& slot : slots_) {
        if (slot.controller != nullptr && !SDL_GameControllerGetAttached(slot.controller)) {
            SDL_GameControllerClose(slot.controller);
            slot.controller = nullptr;
            slot.instance_id = -1;
        }
    }
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
        // Held controllers are skipped before the mapping lookup, which is the costly part of a pass.
        if (id < 0 ||
            std::any_of(slots_.begin(), slots_.end(), [&](const ControllerSlot& s) { return s.instance_id == id; }) ||
            !SDL_IsGameController(index)) {
            continue;
        }
        if (std::all_of(slots_.begin(), slots_.end(),
                        [](const ControllerSlot& s) { return s.controller != nullptr; })) {
            return;
        }
        SDL_GameController* controller = SDL_GameControllerOpen(index);
        if (controller == nullptr) {
            continue;
        }
        std::string identity = identity_of(controller);
        const int chosen = choose_slot(identity);
        slots_[chosen] = {controller, id, std::move(identity)};
        SDL_GameControllerSetPlayerIndex(controller, chosen);
    }
}

int ControllerSlots::choose_slot(const std::string& identity) const {
    const auto free = [](const ControllerSlot& s) { return s.controller == nullptr; };
    const auto pick = [&](auto&& also) {
        for (int i = 0; i < kPlayerCount; ++i) {
            if (free(slots_[i]) && also(slots_[i])) {
                return i;
            }
        }
        return -1;
    };
    int chosen = pick([&](const ControllerSlot& s) { return s.identity == identity; });
    if (chosen < 0) {
        chosen = pick([](const ControllerSlot& s) { return s.identity.empty(); });
    }
    if (chosen < 0) {
        chosen = pick([](const ControllerSlot&) { return true; });
    }
    return chosen;
}

GamepadState ControllerSlots::read(int slot, float dead_zone, bool read_controls) const {
    GamepadState state;
    SDL_GameController* controller = slots_[slot].controller;
    if (controller == nullptr) {
        return state;
    }
    state.connected = true;
    state.instance_id = slots_[slot].instance_id;
    const char* name = SDL_GameControllerName(controller);
    state.name = name != nullptr ? name : "Gamepad";
    if (!read_controls) {
        return state;
    }
    for (int button = 0; button < kGamepadButtonCount; ++button) {
        state.controls[button] =
            SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button)) != 0 ? 1.0f : 0.0f;
    }
    for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; ++axis) {
        const float value =
            shaped_axis(SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis)), dead_zone);
        state.controls[kGamepadButtonCount + 2 * axis] = std::max(-value, 0.0f);
        state.controls[kGamepadButtonCount + 2 * axis + 1] = std::max(value, 0.0f);
    }
    return state;
}

void ControllerSlots::close_all() {
    for (auto& slot : slots_) {
        if (slot.controller != nullptr) {
            SDL_GameControllerClose(slot.controller);
        }
        slot = ControllerSlot{};
    }
}

}  // namespace app
