#pragma once
// A plain window that shows a message, for when the system's message box cannot be shown (on a
// desktop without the helper SDL's box starts): a player who started the program from a file
// manager still sees why it ended.

#include <SDL2/SDL.h>

namespace app {

// Shows `title` and `text` in a window until it is closed, a key is pressed or it is clicked.
// False when no window could be shown: no display, or a video driver that draws nowhere.
bool show_message_window(const char* title, const char* text);

// The window's picture: the title and the wrapped text on the window's background, at `scale`
// times the size of a 96-dpi screen. The height the whole text needs at the surface's width.
int draw_message(SDL_Surface* surface, const char* title, const char* text, float scale);

}  // namespace app
