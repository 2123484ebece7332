#include "prism/application/application_window.h"

#include <cstdio>
#include <optional>
#include <vector>

namespace Prism {

namespace {

constexpr int32_t kNewWindowWidth = 1280;
constexpr int32_t kNewWindowHeight = 720;

bool changesWindowState(const SDL_Event& event, SDL_Window* window) {
    if (event.type == SDL_DISPLAYEVENT) {
        return true;
    }
    if (event.type != SDL_WINDOWEVENT || window == nullptr || event.window.windowID != SDL_GetWindowID(window)) {
        return false;
    }
    switch (event.window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            return true;
        default:
            return false;
    }
}

}  // namespace

void setEventFilterKeepingEvents(SDL_EventFilter filter, void* userdata) {
    // SDL discards every waiting event when a filter is set, a quit or a key press among them.
    // They are taken out first and put back after; they came before the filter, so they do not
    // pass through it.
    std::vector<SDL_Event> waiting;
    SDL_Event batch[64];
    int taken = 0;
    while ((taken = SDL_PeepEvents(batch, 64, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0) {
        waiting.insert(waiting.end(), batch, batch + taken);
    }
    SDL_SetEventFilter(filter, userdata);
    if (!waiting.empty()) {
        SDL_PeepEvents(waiting.data(), int(waiting.size()), SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

uint64_t ApplicationWindow::packPosition(int32_t left, int32_t top) {
    return (uint64_t(uint32_t(left)) << 32) | uint32_t(top);
}

ApplicationWindow::~ApplicationWindow() {
    SDL_EventFilter filter = nullptr;
    void* userdata = nullptr;
    if (eventFilterInstalled_.load() && SDL_GetEventFilter(&filter, &userdata) == SDL_TRUE &&
        filter == &ApplicationWindow::sdlEventFilter && userdata == this) {
        setEventFilterKeepingEvents(previousEventFilter_, previousEventFilterUserdata_);
    }
    if (ownsWindow_) {
        SDL_DestroyWindow(sdlWindow_);
    }
}

void ApplicationWindow::setup(SDL_Window* window, Listener* listener, void* nativeWindow, uint32_t threadId) {
    listener_ = listener;
    sdlWindow_ = window;
    nativeWindow_ = nativeWindow;
#if defined(_WIN32)
    if (window == nullptr && nativeWindow != nullptr && listener != nullptr && listener->wantsWindowEvents()) {
        messageHook_.install(
            [](void* self, uint32_t message, uint64_t wParam, uint64_t lParam) {
                return static_cast<ApplicationWindow*>(self)->listener_->windowMessageFilter(message, wParam, lParam);
            },
            this, threadId);
    }
#else
    (void)threadId;
#endif
}

bool ApplicationWindow::setupNewWindow(const char* title, Listener* listener) {
#if defined(_WIN32)
    // The Vulkan back end makes its surface on the window's handle itself, and Direct3D 12 needs
    // no Vulkan loader: the window asks SDL for none.
    const WindowRect rect = win32::newWindowRect();
    SDL_Window* window = SDL_CreateWindow(title, rect.left, rect.top, rect.width, rect.height, SDL_WINDOW_RESIZABLE);
#else
    SDL_Rect screen{0, 0, kNewWindowWidth, kNewWindowHeight};
    if (SDL_GetDisplayBounds(0, &screen) != 0) {
        screen = {0, 0, kNewWindowWidth, kNewWindowHeight};
    }
    const WindowRect rect = centredWindowRect(screen.w, screen.h);
    SDL_Window* window = SDL_CreateWindow(title, screen.x + rect.left, screen.y + rect.top, rect.width, rect.height,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_VULKAN);
#endif
    if (window == nullptr) {
        return false;
    }
    setup(window, listener, nativeWindowHandle(window));
    ownsWindow_ = true;
    publishWindowState();
    return true;
}

void ApplicationWindow::publishWindowState() {
#if defined(_WIN32)
    // Windows answers for the window's own monitor, interlaced modes included.
    if (nativeWindow_ != nullptr) {
        const std::optional<win32::WindowCorner> corner = win32::windowCorner(nativeWindow_);
        if (!corner.has_value()) {
            return;
        }
        const std::optional<win32::DisplayMode> mode = win32::nearestMonitorMode(nativeWindow_);
        publish(corner->left, corner->top, mode.has_value() ? mode->rate : 0, mode.has_value() && mode->interlaced);
        return;
    }
#endif
    if (sdlWindow_ == nullptr) {
        return;
    }
    int left = 0;
    int top = 0;
    SDL_GetWindowPosition(sdlWindow_, &left, &top);
    uint32_t rate = 0;
    const int display = SDL_GetWindowDisplayIndex(sdlWindow_);
    SDL_DisplayMode mode{};
    if (display < 0) {
        std::fprintf(stderr, "SDL_GetWindowDisplayIndex failed.\n");
    } else if (SDL_GetCurrentDisplayMode(display, &mode) != 0) {
        std::fprintf(stderr, "SDL_GetCurrentDisplayMode failed.\n");
    } else if (mode.refresh_rate > 0) {
        rate = uint32_t(mode.refresh_rate);
    }
    publish(left, top, rate, false);
}

void ApplicationWindow::publish(int32_t left, int32_t top, uint32_t rate, bool interlaced) {
    publishedPosition_.store(packPosition(left, top), std::memory_order_release);
    if (rate != 0) {
        publishedRate_.store(normaliseRefreshRate(rate, interlaced), std::memory_order_release);
    }
    statePublished_.store(true, std::memory_order_release);
}

void ApplicationWindow::detectRefreshRate() {
    const uint32_t rate = publishedRate_.load(std::memory_order_acquire);
    if (rate != 0) {
        refreshRate_.store(rate, std::memory_order_release);
    }
}

bool ApplicationWindow::detectWindowMoved() {
    const uint64_t position = publishedPosition_.load(std::memory_order_acquire);
    const auto left = int32_t(uint32_t(position >> 32));
    const auto top = int32_t(uint32_t(position));
    if (left == lastLeft_ && top == lastTop_) {
        return false;
    }
    lastLeft_ = left;
    lastTop_ = top;
    return true;
}

void ApplicationWindow::installEventFilter() {
    if (listener_ == nullptr || !listener_->wantsWindowEvents() || eventFilterInstalled_.load() ||
        sdlWindow_ == nullptr) {
        return;
    }
    if (SDL_GetEventFilter(&previousEventFilter_, &previousEventFilterUserdata_) != SDL_TRUE) {
        previousEventFilter_ = nullptr;
        previousEventFilterUserdata_ = nullptr;
    }
    setEventFilterKeepingEvents(&ApplicationWindow::sdlEventFilter, this);
    eventFilterInstalled_.store(true);
}

int ApplicationWindow::sdlEventFilter(void* userdata, SDL_Event* event) {
    auto* self = static_cast<ApplicationWindow*>(userdata);
    // The filter runs on the thread that pumps the window's events, the one thread that may ask
    // SDL about the window.
    if (!self->statePublished_.load(std::memory_order_acquire) || changesWindowState(*event, self->sdlWindow_)) {
        self->publishWindowState();
    }
    if (self->listener_->sdlEventFilter(event)) {
        return 0;
    }
    if (self->previousEventFilter_ != nullptr) {
        return self->previousEventFilter_(self->previousEventFilterUserdata_, event);
    }
    return 1;
}

}  // namespace Prism
