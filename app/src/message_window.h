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

// The window's size in screen units and the text's size (1 the full size): as wide as the
// message is meant to be or the screen is, if it is narrower, and as tall as the text needs. Text
// that would not fit the screen's height is drawn smaller, down to half its size; the window is
// never taller than the screen. `density` is the screen's pixels per screen unit.
struct MessageLayout {
    int width = 0;
    int height = 0;
    float text_size = 1.0f;
};
MessageLayout message_layout(const char* title, const char* text, SDL_Rect screen, float density);

}  // namespace app
