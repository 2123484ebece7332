// windows.h's macros stay out of the batches around this file: it compiles alone.
#include "prism/application/win32_window.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellscalingapi.h>

#include <atomic>
#include <cstdio>

namespace Prism::win32 {

namespace {

// The hook that messages are shown to, cleared with a release store before the hook is removed.
std::atomic<MessageHook*> hookedWindow{nullptr};

LRESULT CALLBACK getMessageHook(int code, WPARAM wParam, LPARAM lParam) {
    MessageHook::dispatch(code, wParam, reinterpret_cast<const void*>(lParam));
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

WindowRect newWindowRect() {
    SetProcessDpiAwareness(PROCESS_PER_MONITOR_DPI_AWARE);
    const WindowRect client = centredWindowRect(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    RECT rect{client.left, client.top, client.left + client.width, client.top + client.height};
    AdjustWindowRectEx(&rect, kNewWindowStyle, FALSE, 0);
    return {int32_t(rect.left), int32_t(rect.top), int32_t(rect.right - rect.left), int32_t(rect.bottom - rect.top)};
}

std::optional<DisplayMode> nearestMonitorMode(void* window) {
    HMONITOR monitor = MonitorFromWindow(static_cast<HWND>(window), MONITOR_DEFAULTTONEAREST);
    MONITORINFOEXA info{};
    info.cbSize = sizeof(info);
    if (GetMonitorInfoA(monitor, &info) == FALSE) {
        std::fprintf(stderr, "GetMonitorInfo failed.\n");
        return std::nullopt;
    }
    DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    if (EnumDisplaySettingsA(info.szDevice, ENUM_CURRENT_SETTINGS, &mode) == FALSE) {
        std::fprintf(stderr, "EnumDisplaySettings failed.\n");
        return std::nullopt;
    }
    return DisplayMode{uint32_t(mode.dmDisplayFrequency), (mode.dmDisplayFlags & DM_INTERLACED) != 0};
}

std::optional<WindowCorner> windowCorner(void* window) {
    RECT rect{};
    if (GetWindowRect(static_cast<HWND>(window), &rect) == FALSE) {
        return std::nullopt;
    }
    return WindowCorner{int32_t(rect.left), int32_t(rect.top)};
}

MessageHook::~MessageHook() {
    if (hook_ == nullptr) {
        return;
    }
    MessageHook* self = this;
    hookedWindow.compare_exchange_strong(self, nullptr, std::memory_order_release);
    UnhookWindowsHookEx(static_cast<HHOOK>(hook_));
}

bool MessageHook::install(Filter filter, void* context, uint32_t threadId) {
    MessageHook* none = nullptr;
    if (hook_ != nullptr || filter == nullptr ||
        !hookedWindow.compare_exchange_strong(none, this, std::memory_order_acq_rel)) {
        return false;
    }
    filter_ = filter;
    context_ = context;
    hook_ = SetWindowsHookExA(WH_GETMESSAGE, &getMessageHook, nullptr, DWORD(threadId));
    if (hook_ == nullptr) {
        hookedWindow.store(nullptr, std::memory_order_release);
        return false;
    }
    return true;
}

void MessageHook::dispatch(int code, uint64_t wParam, const void* message) {
    MessageHook* hook = hookedWindow.load(std::memory_order_acquire);
    if (code < 0 || wParam != PM_REMOVE || hook == nullptr || message == nullptr) {
        return;
    }
    const auto* msg = static_cast<const MSG*>(message);
    if (!hook->filter_(hook->context_, msg->message, uint64_t(msg->wParam), uint64_t(msg->lParam)) &&
        msg->message == WM_CLOSE) {
        PostQuitMessage(0);
    }
}

}  // namespace Prism::win32
