// Xlib's macros (None, Bool, Status) would reach every later file of a batch: this file compiles
// alone.
#include "x11_window_geometry.h"

#include <X11/Xlib.h>

#include <X11/Xutil.h>

#include <cstdint>
#include <cstring>

namespace app_test {

namespace {

// An unknown window is a protocol error, which Xlib's default handler answers by ending the
// process; the geometry request's failure is reported by its result instead.
int ignore_error(Display*, XErrorEvent*) { return 0; }

bool shown_and_named(Display* display, Window window, const char* title) {
    XWindowAttributes attributes{};
    char* name = nullptr;
    if (XGetWindowAttributes(display, window, &attributes) == 0 || attributes.map_state != IsViewable ||
        XFetchName(display, window, &name) == 0 || name == nullptr) {
        return false;
    }
    const bool same = std::strcmp(name, title) == 0;
    XFree(name);
    return same;
}

}  // namespace

bool x11_shows_window_named(const char* title) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    const auto previous = XSetErrorHandler(ignore_error);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    bool found = false;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && !found; ++i) {
            found = shown_and_named(display, children[i], title);
        }
        XFree(children);
    }
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return found;
}

std::optional<X11WindowGeometry> x11_window_geometry(void* native_window) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return std::nullopt;
    }
    const auto previous = XSetErrorHandler(ignore_error);
    const auto window = static_cast<Window>(reinterpret_cast<std::uintptr_t>(native_window));
    Window root = 0;
    int x = 0;
    int y = 0;
    unsigned int border = 0;
    unsigned int depth = 0;
    X11WindowGeometry geometry;
    const Status known =
        XGetGeometry(display, window, &root, &x, &y, &geometry.width, &geometry.height, &border, &depth);
    std::optional<X11WindowGeometry> result;
    if (known != 0) {
        result = geometry;
    }
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return result;
}

}  // namespace app_test
