// An SDL window of the X server (a private Xvfb when there is no display) with a swap chain on a
// worker's queue, as the renderer's set-up makes them, for tests of the present thread.
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "prism/framebuffers/command_worker.h"
#include "rhi/render_interface.h"

namespace prism_test {

class TestWindow {
public:
    // SDL's video and its Vulkan loader, before the test's device is opened; false with the reason
    // when there is no display.
    bool start(std::string& reason);
    bool started() const { return started_; }
    // Ends SDL after the window's swap chain and the device are gone.
    ~TestWindow();

    bool createWindow(const char* title, int width, int height);
    // Two textures, the device's present wait when it has one.
    std::unique_ptr<rhi::RenderSwapChain> createSwapChain(rhi::RenderDevice& device,
                                                          Prism::CommandWorker& worker) const;

    SDL_Window* window() const { return window_; }

private:
    bool started_ = false;
    SDL_Window* window_ = nullptr;
};

}  // namespace prism_test
