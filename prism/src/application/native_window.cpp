// SDL's window-manager header brings the window systems' own headers in (Xlib's macros among
// them), so this file compiles alone, outside the library's batches.
#include <SDL2/SDL_syswm.h>

#include <cstdint>

#include "prism/application/application_window.h"

namespace Prism {

void* nativeWindowHandle(SDL_Window* window) {
    if (window == nullptr) {
        return nullptr;
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) {
        return nullptr;
    }
    switch (info.subsystem) {
#if defined(SDL_VIDEO_DRIVER_WINDOWS)
        case SDL_SYSWM_WINDOWS:
            return info.info.win.window;
#endif
#if defined(SDL_VIDEO_DRIVER_X11)
        case SDL_SYSWM_X11:
            // An X window is a number, not an address; it travels in the pointer's bits.
            return reinterpret_cast<void*>(static_cast<std::uintptr_t>(info.info.x11.window));
#endif
#if defined(SDL_VIDEO_DRIVER_WAYLAND)
        case SDL_SYSWM_WAYLAND:
            return info.info.wl.surface;
#endif
        default:
            return nullptr;
    }
}

}  // namespace Prism
