#pragma once
// Keys pressed on the program's window as the X server delivers a keyboard's: an event sent to the
// window through a connection of the caller's own (the program's belongs to its main thread),
// which SDL's pass of its events on the main thread takes as it takes a key typed.

#include <X11/keysym.h>

namespace road_test {

// The window takes the keyboard's focus, as a window manager gives it to the window clicked on;
// whether the request reached the server.
bool focus_program_window();

// The key of X key symbol `symbol` (XK_Down, say) pressed (`down`) or let go; whether the event
// reached the server.
bool send_key(unsigned long symbol, bool down);

}  // namespace road_test
