#pragma once
// The road's player at the controller: a virtual pad plugged in before the program starts, and
// presses held until the game shows it took them. The watcher only sets the pad's buttons and
// axes; the shell's own pass of SDL's input on the main thread reads them, since SDL takes its
// event pump and device changes from that thread alone.

#include "road_wait.h"
#include "runtime/guest_memory.h"
#include "sdl_test_session.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <functional>

namespace road_test {

// Plugged in before the program starts and kept to the run's end (the run's process ends without
// unplugging it); nullptr when SDL has no joystick support.
extern app_test::VirtualPad* g_pad;
void plug_in_the_controller();
// A second controller, for the second player's seat, plugged in and kept as the first is; nullptr
// until plugged in. The shooting game takes its commands from it.
extern app_test::VirtualPad* g_second_pad;
void plug_in_the_second_controller();

// Waits until the shell's pass of SDL's input has read the pad and the keyboard as they are now:
// two of its passes, the second begun after any change made before the wait. Whether it did (not,
// when the main thread stood still).
bool shell_reads_the_input();

// Holds an input (`hold(true)`) until the game shows it took it (`taken`), for as many of the
// game's update passes as `steps` allows; whether it did. Each press is held until the game took
// it, or until the shell has read it and the game then ran a few update passes with it held, and
// let go likewise: the shell's read first, then a few of the game's passes. So the game's pad read
// sees both edges however slowly a loaded machine runs the shell or the game (a fixed time, or a
// count of the game's passes alone, can fall between two of the shell's reads). A press the game
// ignored (a screen still fading in) is pressed again; one it took is not, so that no press
// reaches the next screen.
bool hold_until(GuestMemory mem, const std::function<void(bool)>& hold, const std::function<bool()>& taken,
                std::uint64_t steps);

// A button pressed as hold_until presses.
bool press_until(GuestMemory mem, SDL_GameControllerButton button, const std::function<bool()>& taken,
                 std::uint64_t steps);

// The left stick pushed to `value` on `axis` as hold_until presses: the game reads the stick's
// directions as the menus' d-pad.
bool push_until(GuestMemory mem, SDL_GameControllerAxis axis, Sint16 value, const std::function<bool()>& taken,
                std::uint64_t steps);

}  // namespace road_test
