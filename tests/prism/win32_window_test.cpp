// The window's Windows side on real windows of this thread: a new window's frame against the one
// Windows draws, the monitor's mode and the window's corner, and the message hook (what reaches its
// filter, the quit an unconsumed WM_CLOSE posts, one hook per process). Each case makes its own
// windows and ends with its queue emptied, so nothing is left for the next.

#include <windows.h>
// After windows.h, which it needs.
#include <shellscalingapi.h>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "prism/application/win32_window.h"

namespace {

using Prism::win32::MessageHook;

struct WindowDestroyer {
    void operator()(HWND window) const { DestroyWindow(window); }
};
using Window = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDestroyer>;

Window makeWindow(DWORD style, int left, int top, int width, int height) {
    return Window(CreateWindowExA(0, "STATIC", "velm test", style, left, top, width, height, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr));
}

struct Seen {
    UINT message;
    uint64_t wParam;
    uint64_t lParam;
};

struct Recorder {
    bool consume = false;
    std::vector<Seen> seen;

    static bool filter(void* context, uint32_t message, uint64_t wParam, uint64_t lParam) {
        auto* self = static_cast<Recorder*>(context);
        self->seen.push_back({message, wParam, lParam});
        return self->consume;
    }
};

// Takes every waiting message off the queue (a quit included, which ends the taking) and answers
// whether a quit was among them.
bool drainQueue() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        if (message.message == WM_QUIT) {
            return true;
        }
        DispatchMessageA(&message);
    }
    return false;
}

std::vector<Seen> seenOf(const Recorder& recorder, UINT message) {
    std::vector<Seen> found;
    for (const Seen& seen : recorder.seen) {
        if (seen.message == message) {
            found.push_back(seen);
        }
    }
    return found;
}

TEST(Win32NewWindowTest, TheFrameLiesAroundA1280By720ClientAreaCentredOnTheScreen) {
    const Prism::WindowRect rect = Prism::win32::newWindowRect();

    PROCESS_DPI_AWARENESS awareness = PROCESS_DPI_UNAWARE;
    ASSERT_EQ(GetProcessDpiAwareness(nullptr, &awareness), S_OK);
    EXPECT_EQ(awareness, PROCESS_PER_MONITOR_DPI_AWARE);

    // The frame Windows itself draws around a small window of the same style.
    Window probe = makeWindow(Prism::win32::kNewWindowStyle, 10, 20, 200, 150);
    ASSERT_NE(probe, nullptr);
    RECT outer{};
    RECT client{};
    POINT origin{0, 0};
    ASSERT_TRUE(GetWindowRect(probe.get(), &outer));
    ASSERT_TRUE(GetClientRect(probe.get(), &client));
    ASSERT_TRUE(ClientToScreen(probe.get(), &origin));
    const int leftFrame = origin.x - outer.left;
    const int topFrame = origin.y - outer.top;
    const int widthFrame = (outer.right - outer.left) - client.right;
    const int heightFrame = (outer.bottom - outer.top) - client.bottom;
    EXPECT_GT(topFrame, leftFrame) << "a caption above";

    const Prism::WindowRect centred =
        Prism::centredWindowRect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(rect.left, centred.left - leftFrame);
    EXPECT_EQ(rect.top, centred.top - topFrame);
    EXPECT_EQ(rect.width, 1280 + widthFrame);
    EXPECT_EQ(rect.height, 720 + heightFrame);
    drainQueue();
}

TEST(Win32MonitorTest, TheWindowsMonitorModeAndCornerAreTheSystems) {
    Window window = makeWindow(WS_OVERLAPPEDWINDOW, 37, 23, 160, 120);
    ASSERT_NE(window, nullptr);

    // The one display of the test's screen, asked by the default device instead of the monitor.
    DEVMODEW primary{};
    primary.dmSize = sizeof(primary);
    ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &primary));
    const std::optional<Prism::win32::DisplayMode> mode = Prism::win32::nearestMonitorMode(window.get());
    ASSERT_TRUE(mode.has_value());
    EXPECT_EQ(mode->rate, primary.dmDisplayFrequency);
    EXPECT_EQ(mode->interlaced, (primary.dmDisplayFlags & DM_INTERLACED) != 0);

    const std::optional<Prism::win32::WindowCorner> corner = Prism::win32::windowCorner(window.get());
    ASSERT_TRUE(corner.has_value());
    EXPECT_EQ(corner->left, 37);
    EXPECT_EQ(corner->top, 23);

    const HWND gone = window.get();
    window.reset();
    EXPECT_FALSE(Prism::win32::windowCorner(gone).has_value());
    drainQueue();
}

TEST(Win32MessageHookTest, MessagesTakenOffTheQueueReachTheFilterAndAnUnconsumedCloseQuits) {
    const struct {
        bool consume;
        bool quits;
    } cases[] = {
        {false, true},
        {true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.consume ? "consumed" : "left");
        Window window = makeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
        ASSERT_NE(window, nullptr);
        drainQueue();
        Recorder recorder;
        recorder.consume = c.consume;
        MessageHook hook;
        ASSERT_TRUE(hook.install(&Recorder::filter, &recorder, GetCurrentThreadId()));

        ASSERT_TRUE(PostMessageA(window.get(), WM_APP + 7, 0x1234, 0x5678));
        ASSERT_TRUE(PostMessageA(window.get(), WM_CLOSE, 0, 0));
        EXPECT_EQ(drainQueue(), c.quits);

        const std::vector<Seen> app = seenOf(recorder, WM_APP + 7);
        ASSERT_EQ(app.size(), 1u);
        EXPECT_EQ(app[0].wParam, 0x1234u);
        EXPECT_EQ(app[0].lParam, 0x5678u);
        EXPECT_EQ(seenOf(recorder, WM_CLOSE).size(), 1u);
    }
}

TEST(Win32MessageHookTest, AMessageOnlyLookedAtIsNotShown) {
    Window window = makeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    ASSERT_NE(window, nullptr);
    drainQueue();
    Recorder recorder;
    MessageHook hook;
    ASSERT_TRUE(hook.install(&Recorder::filter, &recorder, GetCurrentThreadId()));

    ASSERT_TRUE(PostMessageA(window.get(), WM_APP + 3, 1, 2));
    MSG message{};
    ASSERT_TRUE(PeekMessageA(&message, window.get(), WM_APP + 3, WM_APP + 3, PM_NOREMOVE));
    EXPECT_TRUE(seenOf(recorder, WM_APP + 3).empty());
    drainQueue();
    EXPECT_EQ(seenOf(recorder, WM_APP + 3).size(), 1u);
}

TEST(Win32MessageHookTest, OneHookAtATimeAndNoneAfterItsEnd) {
    Window window = makeWindow(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    ASSERT_NE(window, nullptr);
    drainQueue();
    Recorder first;
    Recorder second;
    {
        MessageHook hook;
        ASSERT_TRUE(hook.install(&Recorder::filter, &first, GetCurrentThreadId()));
        MessageHook other;
        EXPECT_FALSE(other.install(&Recorder::filter, &second, GetCurrentThreadId()));
        EXPECT_FALSE(other.installed());
        EXPECT_FALSE(hook.install(&Recorder::filter, &second, GetCurrentThreadId())) << "installed already";
    }
    ASSERT_TRUE(PostMessageA(window.get(), WM_APP + 5, 0, 0));
    drainQueue();
    EXPECT_TRUE(seenOf(first, WM_APP + 5).empty()) << "the ended hook saw a message";

    MessageHook next;
    ASSERT_TRUE(next.install(&Recorder::filter, &second, GetCurrentThreadId()));
    ASSERT_TRUE(PostMessageA(window.get(), WM_APP + 5, 0, 0));
    drainQueue();
    EXPECT_EQ(seenOf(second, WM_APP + 5).size(), 1u);
}

}  // namespace
