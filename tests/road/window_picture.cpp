#include "window_picture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace road_test {

namespace {

// A failed request of this connection (the window gone, say) is noted, not the end of the process.
bool g_request_failed = false;

int note_request_failure(Display*, XErrorEvent*) {
    g_request_failed = true;
    return 0;
}

}  // namespace

WindowPicture read_program_window() {
    WindowPicture picture;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    SDL_Window* window = SDL_GetWindowFromID(1);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        picture.failure = "no X window";
        return picture;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        picture.failure = "no X display";
        return picture;
    }
    g_request_failed = false;
    const auto previous = XSetErrorHandler(note_request_failure);
    XWindowAttributes attributes{};
    XImage* image = nullptr;
    if (XGetWindowAttributes(display, info.info.x11.window, &attributes) != 0 && attributes.map_state == IsViewable) {
        image = XGetImage(display, info.info.x11.window, 0, 0, static_cast<unsigned>(attributes.width),
                          static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    }
    XSync(display, False);
    XSetErrorHandler(previous);
    if (image == nullptr || g_request_failed) {
        picture.failure = attributes.map_state == IsViewable ? "window unreadable" : "window not shown";
    } else {
        picture.width = attributes.width;
        picture.height = attributes.height;
        picture.pixels.reserve(static_cast<std::size_t>(attributes.width) * attributes.height);
        for (int y = 0; y < attributes.height; ++y) {
            for (int x = 0; x < attributes.width; ++x) {
                const auto colour = static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF);
                picture.pixels.push_back(colour);
                picture.pixels_by_colour[colour] += 1;
                const auto [box, first] = picture.box_by_colour.try_emplace(colour, PixelBox{x, y, x, y});
                if (!first) {
                    box->second = {std::min(box->second.left, x), std::min(box->second.top, y),
                                   std::max(box->second.right, x), std::max(box->second.bottom, y)};
                }
            }
        }
    }
    if (image != nullptr) {
        XDestroyImage(image);
    }
    XCloseDisplay(display);
    return picture;
}

}  // namespace road_test
