// Window states a window manager would set, for tests that run on a bare X server.
#pragma once

#include <SDL2/SDL.h>

namespace rhi::test {

// Marks the window hidden (minimised) or not through the window-manager state property; SDL sees
// the change at its next event poll. False when the window is not an X11 window.
bool setMinimisedState(SDL_Window* window, bool minimised);

}  // namespace rhi::test
