#pragma once
// Up to four SDL game controllers, one per player. A slot remembers the identity of the controller
// it held, so an unplugged controller that comes back returns to its own player.

#include "app/input_state.h"

#include <SDL2/SDL.h>

#include <array>
#include <string>

namespace app {

struct ControllerSlot {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID instance_id = -1;
    std::string identity;  // kept after the controller is gone
};

class ControllerSlots {
public:
    // Closes detached controllers and opens newly attached ones.
    void update();
    // The slot's controller read with the player's dead zone; buttons and axes stay zero unless
    // `read_controls`.
    GamepadState read(int slot, float dead_zone, bool read_controls) const;
    void close_all();

private:
    int choose_slot(const std::string& identity) const;

    std::array<ControllerSlot, kPlayerCount> slots_;
};

}  // namespace app
