#pragma once
// The window's Windows side, for a window SDL may not know: the process's per-monitor DPI
// awareness and a new window's frame, the refresh rate of the monitor a window is on, and the
// message hook through which a window SDL does not pump gives its input to a listener. Windows only;
// SDL-free, so that it builds wherever the host layer does.

#include <cstdint>
#include <optional>

#include "prism/application/window_geometry.h"

namespace Prism::win32 {

// The window style a new window is created with: WS_OVERLAPPEDWINDOW | WS_VISIBLE.
constexpr uint32_t kNewWindowStyle = 0x10CF0000u;

// Makes the process per-monitor DPI aware, then answers the outer rectangle of a new window whose
// client area is 1280 x 720 centred on the primary screen, grown by the frame of kNewWindowStyle
// (no menu, no extended style).
WindowRect newWindowRect();

struct DisplayMode {
    uint32_t rate;
    bool interlaced;
};
// The current mode of the monitor nearest the window. Prints "GetMonitorInfo failed.\n" or
// "EnumDisplaySettings failed.\n" to the error stream and answers nothing when that query fails.
std::optional<DisplayMode> nearestMonitorMode(void* window);

struct WindowCorner {
    int32_t left;
    int32_t top;
};
// The window's top-left corner on the screen; nothing when the window is gone.
std::optional<WindowCorner> windowCorner(void* window);

// A WH_GETMESSAGE hook on one thread: each message that thread takes off its queue for good
// (PM_REMOVE) is shown to the filter first, and a WM_CLOSE the filter does not consume posts the
// quit message. The message itself is never changed. One hook per process at a time; the
// destructor removes it.
class MessageHook {
public:
    // True when the filter consumed the message.
    using Filter = bool (*)(void* context, uint32_t message, uint64_t wParam, uint64_t lParam);

    MessageHook() = default;
    ~MessageHook();
    MessageHook(const MessageHook&) = delete;
    MessageHook& operator=(const MessageHook&) = delete;

    // False when Windows refuses the hook or another one is installed in the process; nothing then
    // reaches the filter.
    bool install(Filter filter, void* context, uint32_t threadId);
    bool installed() const { return hook_ != nullptr; }

    // The hook procedure's work, for the one installed hook.
    static void dispatch(int code, uint64_t wParam, const void* message);

private:
    Filter filter_ = nullptr;
    void* context_ = nullptr;
    void* hook_ = nullptr;
};

}  // namespace Prism::win32
