#pragma once
// The window the renderer presents into: the caller's SDL window, adopted, or one of its own. SDL
// is queried only on the thread that pumps the window's events; what the present thread needs of
// the window (its position and its display's refresh rate) is published from there into atomics
// and taken up by the present thread without touching SDL. The window's input reaches the
// listener through an SDL event filter that chains to the filter installed before it.

#include <SDL2/SDL.h>

#include <atomic>
#include <climits>
#include <cstdint>

#include "prism/application/window_geometry.h"
#include "rhi/render_interface.h"
#if defined(_WIN32)
#include "prism/application/win32_window.h"
#endif

namespace Prism {

// SDL_SetEventFilter, except that the events waiting in SDL's queue are kept instead of discarded.
void setEventFilterKeepingEvents(SDL_EventFilter filter, void* userdata);

// The window system's handle of an SDL window, for a back end that presents to the window itself
// rather than through SDL: the HWND on Windows, the X11 window (its number) or the Wayland
// surface elsewhere. Null for a null window and under a video driver with no native window (SDL's
// dummy driver). Asks SDL, so it is called on the thread that created the window.
void* nativeWindowHandle(SDL_Window* window);

class ApplicationWindow {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual bool wantsWindowEvents() = 0;
        // True when the listener consumed the event; SDL then drops it.
        virtual bool sdlEventFilter(SDL_Event* event) = 0;
#if defined(_WIN32)
        // A window SDL does not know gives its messages through the message hook: true when the
        // listener consumed the message (a WM_CLOSE it leaves posts the quit message).
        virtual bool windowMessageFilter(uint32_t message, uint64_t wParam, uint64_t lParam) = 0;
#endif
    };

    ApplicationWindow() = default;
    // Puts the previous event filter back when this wrapper's is still installed, so that SDL
    // never calls into a destroyed wrapper; destroys the window it created.
    ~ApplicationWindow();
    ApplicationWindow(const ApplicationWindow&) = delete;
    ApplicationWindow& operator=(const ApplicationWindow&) = delete;

    // Adopts the caller's window, with the native handle the caller took from it
    // (nativeWindowHandle). Queries nothing: the window's state is published by its own event
    // thread (publishWindowState), at the latest with the first event the filter sees. On Windows
    // a window SDL does not know (no SDL window, only its handle) gives its input through a
    // message hook on the thread that pumps it, when the listener wants window events.
    void setup(SDL_Window* window, Listener* listener, void* nativeWindow = nullptr, uint32_t threadId = 0);
    // Creates a resizable 1280 x 720 window centred on the primary display, on the calling
    // thread, which then pumps its events; false when SDL cannot create it. On Windows the process
    // is made per-monitor DPI aware first, and the window's frame is laid around that rectangle.
    bool setupNewWindow(const char* title, Listener* listener);

    // Event thread: measures the window's position and its display's refresh rate and publishes
    // them for the present thread.
    void publishWindowState();
    // The published values; a rate of 0 (unknown) leaves the measured rate unchanged.
    void publish(int32_t left, int32_t top, uint32_t rate, bool interlaced);

    // Present thread: takes up the published refresh rate; keeps the previous one while none is
    // known.
    void detectRefreshRate();
    // Present thread: true when the published position differs from the one seen last (always on
    // the first call).
    bool detectWindowMoved();
    uint32_t refreshRate() const { return refreshRate_.load(std::memory_order_acquire); }

    // Installs the wrapper's filter once, chained to the one installed before; nothing without a
    // window or when the listener wants no window events. Called on every screen update.
    void installEventFilter();
    bool eventFilterInstalled() const { return eventFilterInstalled_.load(); }
    static int sdlEventFilter(void* userdata, SDL_Event* event);
    // The filter that was installed before this wrapper's, for the embedding program to restore.
    SDL_EventFilter previousEventFilter() const { return previousEventFilter_; }
    void* previousEventFilterUserdata() const { return previousEventFilterUserdata_; }

#if defined(_WIN32)
    bool messageHookInstalled() const { return messageHook_.installed(); }
#endif
    SDL_Window* sdlWindow() const { return sdlWindow_; }
    void* nativeWindow() const { return nativeWindow_; }
    rhi::RenderWindow renderWindow() const { return rhi::RenderWindow{sdlWindow_, nativeWindow_}; }
    bool ownsWindow() const { return ownsWindow_; }

private:
    static uint64_t packPosition(int32_t left, int32_t top);

    Listener* listener_ = nullptr;
    SDL_Window* sdlWindow_ = nullptr;
    void* nativeWindow_ = nullptr;
    bool ownsWindow_ = false;
    std::atomic<uint32_t> refreshRate_{0};
    std::atomic<uint32_t> publishedRate_{0};
    std::atomic<uint64_t> publishedPosition_{packPosition(INT_MIN, INT_MIN)};
    std::atomic<bool> statePublished_{false};
    int32_t lastLeft_ = INT_MAX;
    int32_t lastTop_ = INT_MAX;
    SDL_EventFilter previousEventFilter_ = nullptr;
    void* previousEventFilterUserdata_ = nullptr;
    std::atomic<bool> eventFilterInstalled_{false};
#if defined(_WIN32)
    win32::MessageHook messageHook_;
#endif
};

// Lets the embedding program draw its own interface with the renderer's device into each
// presented frame. Set before set-up and at shutdown only.
using ExternalUIInitCallback = void (*)(rhi::RenderInterface* renderInterface, rhi::RenderDevice* device);
using ExternalUIDrawCallback = void (*)(rhi::RenderCommandList* commandList, rhi::RenderFramebuffer* framebuffer);
using ExternalUIShutdownCallback = void (*)();
void setExternalUICallbacks(ExternalUIInitCallback init, ExternalUIDrawCallback draw,
                            ExternalUIShutdownCallback shutdown);
ExternalUIInitCallback getExternalUIInitCallback();
ExternalUIDrawCallback getExternalUIDrawCallback();
ExternalUIShutdownCallback getExternalUIShutdownCallback();

}  // namespace Prism
