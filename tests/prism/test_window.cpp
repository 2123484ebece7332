#include "test_window.h"

#include <SDL2/SDL_vulkan.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace prism_test {

bool TestWindow::start(std::string& reason) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        reason = std::string("no display: ") + SDL_GetError();
        return false;
    }
    // With no X server to be reached SDL comes up on its offscreen driver, where Vulkan is refused:
    // where a display was named, that is the test's fault to report, not a machine to skip.
    const char* display = std::getenv("DISPLAY");
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool draws_nowhere =
        driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (display != nullptr && *display != '\0' && draws_nowhere) {
        // Fatal, so that the case's body does not run on without a window.
        [&] { FAIL() << "SDL did not reach the X display " << display << " (video driver " << driver << ")"; }();
        reason = "no X display";
        SDL_Quit();
        return false;
    }
    if (SDL_Vulkan_LoadLibrary(nullptr) != 0) {
        reason = std::string("SDL cannot load Vulkan: ") + SDL_GetError();
        SDL_Quit();
        return false;
    }
    started_ = true;
    return true;
}

TestWindow::~TestWindow() {
    if (!started_) {
        return;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_Vulkan_UnloadLibrary();
    SDL_Quit();
}

bool TestWindow::createWindow(const char* title, int width, int height) {
    window_ = SDL_CreateWindow(title, 0, 0, width, height, SDL_WINDOW_VULKAN);
    return window_ != nullptr;
}

std::unique_ptr<rhi::RenderSwapChain> TestWindow::createSwapChain(rhi::RenderDevice& device,
                                                                  Prism::CommandWorker& worker) const {
    rhi::RenderSwapChainDesc desc;
    desc.window.window = window_;
    desc.format = rhi::RenderFormat::B8G8R8A8_UNORM;
    desc.textureCount = 2;
    desc.presentWait = device.getCapabilities().presentWait;
    desc.maxFrameLatency = 1;
    return worker.commandQueue->createSwapChain(desc);
}

}  // namespace prism_test
