#include "test_window.h"

#include <SDL2/SDL_vulkan.h>

namespace prism_test {

bool TestWindow::start(std::string& reason) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        reason = std::string("no display: ") + SDL_GetError();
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
