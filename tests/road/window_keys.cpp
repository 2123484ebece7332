#include "window_keys.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>

namespace road_test {

namespace {

// The program's window (the first SDL made) on a connection of its own; closed when done.
struct ProgramWindow {
    Display* display = nullptr;
    Window window = 0;

    ProgramWindow() {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        SDL_Window* sdl_window = SDL_GetWindowFromID(1);
        if (sdl_window == nullptr || SDL_GetWindowWMInfo(sdl_window, &info) != SDL_TRUE ||
            info.subsystem != SDL_SYSWM_X11) {
            return;
        }
        display = XOpenDisplay(nullptr);
        window = info.info.x11.window;
    }
    ~ProgramWindow() {
        if (display != nullptr) {
            XCloseDisplay(display);
        }
    }
    ProgramWindow(const ProgramWindow&) = delete;
    ProgramWindow& operator=(const ProgramWindow&) = delete;
    explicit operator bool() const { return display != nullptr && window != 0; }
};

}  // namespace

bool focus_program_window() {
    const ProgramWindow target;
    if (!target) {
        return false;
    }
    XSetInputFocus(target.display, target.window, RevertToParent, CurrentTime);
    XSync(target.display, False);
    return true;
}

bool send_key(unsigned long symbol, bool down) {
    const ProgramWindow target;
    if (!target) {
        return false;
    }
    XEvent event{};
    XKeyEvent& key = event.xkey;
    key.type = down ? KeyPress : KeyRelease;
    key.display = target.display;
    key.window = target.window;
    key.root = DefaultRootWindow(target.display);
    key.subwindow = None;
    key.time = CurrentTime;
    key.same_screen = True;
    key.keycode = XKeysymToKeycode(target.display, symbol);
    const Status sent = XSendEvent(target.display, target.window, True, down ? KeyPressMask : KeyReleaseMask, &event);
    XSync(target.display, False);
    return sent != 0;
}

}  // namespace road_test
