#include <SDL2/SDL.h>
#include <SDL2/SDL_vulkan.h>

#include <algorithm>
#include <cstdio>

#include "vulkan_window_system.h"

namespace rhi::vulkan_window_system {

// SDL makes its Vulkan surfaces on X11 through Xlib; XCB is enabled too where present so that a
// surface made directly on an XCB connection also works. Wayland is left out: enabling it makes
// the driver probe for a Wayland session and complain on every start where there is none.
const char* const kSurfaceExtension = "VK_KHR_xlib_surface";
const char* const kOptionalSurfaceExtension = "VK_KHR_xcb_surface";

bool createSurface(VkInstance instance, const RenderWindow& window, VkSurfaceKHR* surface) {
    if (window.window == nullptr || SDL_Vulkan_CreateSurface(window.window, instance, surface) != SDL_TRUE) {
        *surface = VK_NULL_HANDLE;
        std::fprintf(stderr, "SDL_Vulkan_CreateSurface failed: %s\n", SDL_GetError());
        return false;
    }
    return true;
}

void drawableSize(const RenderWindow& window, uint32_t* width, uint32_t* height) {
    int w = 0;
    int h = 0;
    if (window.window != nullptr && (SDL_GetWindowFlags(window.window) & SDL_WINDOW_MINIMIZED) == 0) {
        SDL_Vulkan_GetDrawableSize(window.window, &w, &h);
    }
    *width = static_cast<uint32_t>(std::max(w, 0));
    *height = static_cast<uint32_t>(std::max(h, 0));
}

uint32_t refreshRate(const RenderWindow& window) {
    SDL_DisplayMode mode;
    if (window.window == nullptr || SDL_GetWindowDisplayMode(window.window, &mode) != 0 || mode.refresh_rate <= 0) {
        return 0;
    }
    return static_cast<uint32_t>(mode.refresh_rate);
}

}  // namespace rhi::vulkan_window_system
