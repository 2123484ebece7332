#include "prism/inspector/inspector.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <system_error>

#include "prism/inspector/gizmo_context.h"
#include "prism/inspector/imgui_renderer.h"

namespace Prism {

namespace {

// The format the application creates its swap chain with, which the interface is drawn into.
constexpr rhi::RenderFormat kSwapChainFormat = rhi::RenderFormat::B8G8R8A8_UNORM;

// ImGui keeps only a pointer to its settings file's name.
std::string& iniPathStorage() {
    static std::string path;
    return path;
}

}  // namespace

Inspector::Inspector(rhi::RenderDevice* device, rhi::RenderSwapChain* swapChain, int32_t graphicsAPI,
                     SDL_Window* sdlWindow)
    : device(device), swapChain(swapChain), graphicsAPI(graphicsAPI), sdlWindow(sdlWindow) {
    std::lock_guard lock(frameMutex);
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGui::StyleColorsDark();
    ImGuiIO& io = ImGui::GetIO();
    // The cursor belongs to the shell: the back end would otherwise set it on every frame, from
    // the thread that builds the frame.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    if (sdlWindow != nullptr) {
        ImGui_ImplSDL2_InitForVulkan(sdlWindow);
    } else {
        io.DisplaySize = ImVec2(0.0f, 0.0f);
    }
    if (graphicsAPI == kVulkan && device != nullptr) {
        renderer_ = std::make_unique<ImGuiRenderer>(device, kSwapChainFormat);
    } else {
        // ImGui's frame needs a built atlas even when nothing is drawn.
        io.Fonts->Build();
    }
}

Inspector::~Inspector() {
    std::lock_guard lock(frameMutex);
    ImGui::SetCurrentContext(context_);
    renderer_.reset();
    if (sdlWindow != nullptr) {
        ImGui_ImplSDL2_Shutdown();
    }
    ImGui::DestroyContext(context_);
}

void Inspector::newFrame(const std::function<void()>& callback) {
    std::unique_lock lock(frameMutex);
    ImGui::SetCurrentContext(context_);
    if (sdlWindow != nullptr) {
        // With gamepad navigation on, the SDL back end opens game controller 0 on every frame and
        // never closes it: a reference taken per frame, by a thread that does not pump SDL's events
        // while that thread opens, updates and closes the controllers. The host feeds gamepad
        // navigation through io.NavInputs (the callback below runs after the back end), so the back
        // end is shown the flag off.
        ImGuiIO& io = ImGui::GetIO();
        const ImGuiConfigFlags gamepad = io.ConfigFlags & ImGuiConfigFlags_NavEnableGamepad;
        io.ConfigFlags &= ~ImGuiConfigFlags_NavEnableGamepad;
        ImGui_ImplSDL2_NewFrame();
        io.ConfigFlags |= gamepad;
    } else if (swapChain != nullptr) {
        ImGui::GetIO().DisplaySize = ImVec2(float(swapChain->getWidth()), float(swapChain->getHeight()));
    }
    if (callback) {
        callback();
    }
    if (!settingsRead_) {
        settingsRead_ = true;
        readSettingsFile();
    }
    ImGui::NewFrame();
    GizmoContext::current->newFrame();
    frameLock_ = std::move(lock);
}

void Inspector::endFrame() {
    if (!frameLock_.owns_lock()) {
        return;
    }
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    GizmoContext::current->endFrame();
    frameLock_.unlock();
}

void Inspector::draw(rhi::RenderCommandList* commandList) {
    std::lock_guard lock(frameMutex);
    ImGui::SetCurrentContext(context_);
    const ImDrawData* drawData = ImGui::GetDrawData();
    if (drawData != nullptr && renderer_ != nullptr) {
        renderer_->render(commandList, *drawData);
    }
}

bool Inspector::handleSdlEvent(const SDL_Event& event) {
    std::lock_guard lock(frameMutex);
    if (sdlWindow == nullptr) {
        return false;
    }
    ImGui::SetCurrentContext(context_);
    if (!ImGui_ImplSDL2_ProcessEvent(&event)) {
        return false;
    }
    const ImGuiIO& io = ImGui::GetIO();
    return takes(event, {io.WantCaptureKeyboard, io.WantCaptureMouse});
}

Inspector::InputWants Inspector::inputWants() {
    std::lock_guard lock(frameMutex);
    if (sdlWindow == nullptr) {
        return {};
    }
    ImGui::SetCurrentContext(context_);
    const ImGuiIO& io = ImGui::GetIO();
    return {io.WantCaptureKeyboard, io.WantCaptureMouse};
}

bool Inspector::takes(const SDL_Event& event, InputWants wants) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return wants.keyboard;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return wants.mouse;
        default:
            return false;
    }
}

void Inspector::setIniPath(const std::filesystem::path& path) {
    std::lock_guard lock(frameMutex);
    ImGui::SetCurrentContext(context_);
    std::string& storage = iniPathStorage();
    const std::u8string utf8 = path.u8string();
    storage.assign(utf8.begin(), utf8.end());
    ImGui::GetIO().IniFilename = storage.c_str();
}

void Inspector::readSettingsFile() {
    const char* name = ImGui::GetIO().IniFilename;
    if (name == nullptr) {
        return;
    }
    const std::filesystem::path path = std::filesystem::u8path(name);
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return;  // no file yet: ImGui starts with its defaults
    }
    std::string text;
    if (size > kMaxSettingsBytes) {
        std::fprintf(stderr, "Prism: the ImGui settings file \"%s\" is larger than %ju bytes; it is not read.\n", name,
                     kMaxSettingsBytes);
    } else {
        std::ifstream file(path, std::ios::binary);
        text.resize(size);
        file.read(text.data(), std::streamsize(size));
        text.resize(size_t(file.gcount()));
    }
    // Loading from memory marks the settings as loaded, so ImGui does not read the file itself.
    ImGui::LoadIniSettingsFromMemory(text.c_str(), text.size());
}

void Inspector::checkVulkanResult(int32_t result) {
    if (result != 0) {
        std::fprintf(stderr, "ImGui Vulkan Backend failed with error code 0x%X.\n", uint32_t(result));
    }
}

}  // namespace Prism
