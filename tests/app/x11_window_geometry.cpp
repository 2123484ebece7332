// Xlib's macros (None, Bool, Status) would reach every later file of a batch: this file compiles
// alone.
#include "x11_window_geometry.h"

#include <X11/Xlib.h>

#include <X11/Xutil.h>
#include <X11/keysym.h>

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

// The shown top-level window named `title`, or 0.
Window shown_window_named(Display* display, const char* title) {
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    Window found = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) != 0) {
        for (unsigned int i = 0; i < count && found == 0; ++i) {
            if (shown_and_named(display, children[i], title)) {
                found = children[i];
            }
        }
        XFree(children);
    }
    return found;
}

// The pixels of `window`, `attributes` its own, as 0xRRGGBB; empty when the server gives none.
std::vector<std::uint32_t> window_pixels(Display* display, Window window, const XWindowAttributes& attributes) {
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned int>(attributes.width),
                              static_cast<unsigned int>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return {};
    }
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        if (mask == 0) {
            return 0ul;
        }
        unsigned long shifted = pixel & mask;
        unsigned long low = mask;
        while ((low & 1) == 0) {
            low >>= 1;
            shifted >>= 1;
        }
        return shifted * 255 / low;
    };
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(attributes.width) * static_cast<std::size_t>(attributes.height));
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            pixels.push_back(static_cast<std::uint32_t>((channel(pixel, image->red_mask) << 16) |
                                                        (channel(pixel, image->green_mask) << 8) |
                                                        channel(pixel, image->blue_mask)));
        }
    }
    XDestroyImage(image);
    return pixels;
}

}  // namespace

bool x11_shows_window_named(const char* title) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    const auto previous = XSetErrorHandler(ignore_error);
    const bool found = shown_window_named(display, title) != 0;
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return found;
}

std::optional<X11WindowPicture> x11_window_picture(const char* title) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return std::nullopt;
    }
    const auto previous = XSetErrorHandler(ignore_error);
    std::optional<X11WindowPicture> result;
    XWindowAttributes attributes{};
    if (const Window window = shown_window_named(display, title);
        window != 0 && XGetWindowAttributes(display, window, &attributes) != 0) {
        X11WindowPicture picture;
        picture.x = attributes.x;
        picture.y = attributes.y;
        picture.width = attributes.width;
        picture.height = attributes.height;
        picture.screen_width = DisplayWidth(display, DefaultScreen(display));
        picture.screen_height = DisplayHeight(display, DefaultScreen(display));
        picture.pixels = window_pixels(display, window, attributes);
        if (!picture.pixels.empty()) {
            result = std::move(picture);
        }
    }
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return result;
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

bool x11_press_return_in_window_named(const char* title) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return false;
    }
    const auto previous = XSetErrorHandler(ignore_error);
    const Window window = shown_window_named(display, title);
    if (window != 0) {
        XKeyEvent key{};
        key.display = display;
        key.window = window;
        key.root = DefaultRootWindow(display);
        key.subwindow = 0;
        key.time = CurrentTime;
        key.x = key.y = key.x_root = key.y_root = 1;
        key.same_screen = True;
        key.keycode = XKeysymToKeycode(display, XK_Return);
        for (const int type : {KeyPress, KeyRelease}) {
            key.type = type;
            XEvent event{};
            event.xkey = key;
            XSendEvent(display, window, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &event);
        }
        XSync(display, False);
    }
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return window != 0;
}

}  // namespace app_test
