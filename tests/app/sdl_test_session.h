#pragma once
// SDL for one test process: the dummy video driver, and virtual game controllers that tests
// drive button by button and axis by axis.

#include "test_support/scoped_environment.h"

#include <SDL2/SDL.h>

#include <cstdint>

namespace app_test {

// Initialises SDL with the dummy video driver; quits it at the end and gives the environment back.
class SdlSession {
public:
    explicit SdlSession(Uint32 subsystems = SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS);
    ~SdlSession();
    SdlSession(const SdlSession&) = delete;
    SdlSession& operator=(const SdlSession&) = delete;

private:
    test_support::ScopedEnvironment environment_;
};

// A virtual game controller with SDL's 21 buttons and 6 axes; `product` tells controllers apart.
class VirtualPad {
public:
    explicit VirtualPad(std::uint16_t product);
    ~VirtualPad();
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    void press(SDL_GameControllerButton button, bool down = true);
    // Sets the button only: SDL's own pass of its input, on the thread that pumps its events, reads
    // it. For a thread other than that one, which must not update SDL's devices itself.
    void set(SDL_GameControllerButton button, bool down);
    void move(SDL_GameControllerAxis axis, Sint16 value);
    // Sets the axis only, as set() does a button.
    void set_axis(SDL_GameControllerAxis axis, Sint16 value);
    void unplug();
    void plug_in();

private:
    std::uint16_t product_;
    SDL_JoystickID instance_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

}  // namespace app_test
