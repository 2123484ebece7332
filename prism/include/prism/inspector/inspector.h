#pragma once
// The renderer's immediate-mode interface layer: it owns the ImGui context, binds ImGui's SDL
// platform back end to the window and its own renderer back end to the device, brackets each
// interface frame, records the finished interface into the command list that presents the
// picture, and passes the window's input to ImGui. What is drawn comes from others, between the
// frame's brackets.
//
// Threads: a frame is built on the thread that interprets display lists, and recorded on the
// present thread; the application queues the window's input from SDL's event filter and hands it
// over on the frame's thread before each frame (the filter runs inside SDL's own locks, so it must
// never wait for a frame; it decides from inputWants). The frame mutex is held from newFrame to
// endFrame and around every other entry, so ImGui is never entered from two threads at once and a
// frame is never recorded while it is being built. It is recursive, for a caller that gives an
// event from inside the frame.

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

#include "rhi/render_interface.h"

struct ImGuiContext;

namespace Prism {

class ImGuiRenderer;

class Inspector {
public:
    static constexpr int32_t kD3D12 = 0;
    static constexpr int32_t kVulkan = 1;

    // Any graphics API but Vulkan gives an interface without a renderer back end (this platform
    // has no Direct3D 12): frames are built and nothing is recorded. Without an SDL window there
    // is no platform back end either; the display is then the swap chain's size, or, without one,
    // what the host's new-frame callback sets.
    Inspector(rhi::RenderDevice* device, rhi::RenderSwapChain* swapChain, int32_t graphicsAPI, SDL_Window* sdlWindow);
    ~Inspector();
    Inspector(const Inspector&) = delete;
    Inspector& operator=(const Inspector&) = delete;

    // Starts a frame and keeps the frame mutex; the callback, when given, runs after the platform
    // back end's frame and before ImGui's.
    void newFrame(const std::function<void()>& callback);
    // Renders ImGui's draw data and lets the frame mutex go; nothing without an open frame.
    void endFrame();
    // Records the last finished frame into a command list whose framebuffer is bound; nothing
    // before the first endFrame.
    void draw(rhi::RenderCommandList* commandList);
    // Gives the event to ImGui. True when ImGui took it and the host must not act on it: key
    // events while ImGui wants the keyboard, mouse events while it wants the mouse; never any
    // other event.
    bool handleSdlEvent(const SDL_Event& event);
    // What ImGui wants after the last frame, for a caller that must not wait for a frame under way
    // to decide whether an event is ImGui's; nothing without a window.
    struct InputWants {
        bool keyboard = false;
        bool mouse = false;
    };
    InputWants inputWants();
    static bool takes(const SDL_Event& event, InputWants wants);
    // ImGui's settings file, kept in a process-wide string that the setting replaces. It is read
    // before the first frame; a file above kMaxSettingsBytes is left unread with a message.
    void setIniPath(const std::filesystem::path& path);
    static constexpr uintmax_t kMaxSettingsBytes = 1024 * 1024;
    // The error report of the renderer back end: a nonzero result code is written to the error
    // stream, zero is ignored.
    static void checkVulkanResult(int32_t result);

    rhi::RenderDevice* const device;
    rhi::RenderSwapChain* const swapChain;
    const int32_t graphicsAPI;
    SDL_Window* const sdlWindow;
    std::recursive_mutex frameMutex;

private:
    void readSettingsFile();

    ImGuiContext* context_ = nullptr;
    bool settingsRead_ = false;
    std::unique_ptr<ImGuiRenderer> renderer_;
    std::unique_lock<std::recursive_mutex> frameLock_;
};

}  // namespace Prism
