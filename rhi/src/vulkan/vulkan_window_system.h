#pragma once
// What the swap chain asks of the window system its surfaces are made on: SDL's windows on X11
// (vulkan_window_sdl.cpp) or Win32 windows (vulkan_window_win32.cpp), chosen by the build.

#include <volk.h>

#include <cstdint>

#include "rhi/render_types.h"

namespace rhi::vulkan_window_system {

// The instance extension the surfaces need beside VK_KHR_surface, and one enabled where the loader
// has it (null when there is none).
extern const char* const kSurfaceExtension;
extern const char* const kOptionalSurfaceExtension;

// Makes the window's surface; a failure is printed and leaves the surface null.
bool createSurface(VkInstance instance, const RenderWindow& window, VkSurfaceKHR* surface);
// The size of what the window shows, 0 by 0 while it is minimised or absent.
void drawableSize(const RenderWindow& window, uint32_t* width, uint32_t* height);
// The refresh rate of the display the window is on, in Hz, or 0 when the system does not say.
uint32_t refreshRate(const RenderWindow& window);

}  // namespace rhi::vulkan_window_system
