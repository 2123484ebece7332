// windows.h before the Win32 surface's declarations, which use its types.
#include <windows.h>

#include "vulkan_window_system.h"

#include <vulkan/vulkan_win32.h>

#include "vulkan_report.h"

namespace rhi::vulkan_window_system {

const char* const kSurfaceExtension = "VK_KHR_win32_surface";
const char* const kOptionalSurfaceExtension = nullptr;

namespace {
HWND windowHandle(const RenderWindow& window) { return static_cast<HWND>(window.nativeWindow); }
}  // namespace

bool createSurface(VkInstance instance, const RenderWindow& window, VkSurfaceKHR* surface) {
    *surface = VK_NULL_HANDLE;
    // The loader table resolves the surface calls of the window systems it was built for; the
    // instance answers for its own.
    const auto createWin32Surface =
        reinterpret_cast<PFN_vkCreateWin32SurfaceKHR>(vkGetInstanceProcAddr(instance, "vkCreateWin32SurfaceKHR"));
    if (createWin32Surface == nullptr || windowHandle(window) == nullptr) {
        reportFailure("vkCreateWin32SurfaceKHR", VK_ERROR_INITIALIZATION_FAILED);
        return false;
    }
    VkWin32SurfaceCreateInfoKHR info{VK_STRUCTURE_TYPE_WIN32_SURFACE_CREATE_INFO_KHR};
    info.hinstance = GetModuleHandleW(nullptr);
    info.hwnd = windowHandle(window);
    const VkResult result = createWin32Surface(instance, &info, nullptr, surface);
    if (result != VK_SUCCESS) {
        *surface = VK_NULL_HANDLE;
        reportFailure("vkCreateWin32SurfaceKHR", result);
        return false;
    }
    return true;
}

void drawableSize(const RenderWindow& window, uint32_t* width, uint32_t* height) {
    RECT client{};
    const HWND handle = windowHandle(window);
    if (handle == nullptr || IsIconic(handle) || !GetClientRect(handle, &client)) {
        client = RECT{};
    }
    *width = static_cast<uint32_t>(client.right > client.left ? client.right - client.left : 0);
    *height = static_cast<uint32_t>(client.bottom > client.top ? client.bottom - client.top : 0);
}

uint32_t refreshRate(const RenderWindow& window) {
    const HWND handle = windowHandle(window);
    if (handle == nullptr) {
        return 0;
    }
    MONITORINFOEXW monitor{};
    monitor.cbSize = sizeof(monitor);
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    if (!GetMonitorInfoW(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST), &monitor) ||
        !EnumDisplaySettingsW(monitor.szDevice, ENUM_CURRENT_SETTINGS, &mode)) {
        return 0;
    }
    // 0 and 1 stand for the hardware's default rate, which the system does not name.
    return mode.dmDisplayFrequency > 1 ? static_cast<uint32_t>(mode.dmDisplayFrequency) : 0;
}

}  // namespace rhi::vulkan_window_system
