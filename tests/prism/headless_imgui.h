#pragma once
// An ImGui context without a window or a renderer, driven frame by frame with a scripted mouse.
// The text a frame's panel window shows is captured, up to the first popup window drawn (ImGui
// ends its text capture with every top-level window); whether a popup was shown is asked of
// ImGui's window list.

#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <string>

namespace prism_test {

class HeadlessImGui {
public:
    HeadlessImGui() : context_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(1280, 720);
        io.DeltaTime = 1.0f / 60.0f;
        io.ClipboardUserData = this;
        io.SetClipboardTextFn = [](void* self, const char* text) {
            static_cast<HeadlessImGui*>(self)->clipboard = text;
        };
        io.GetClipboardTextFn = [](void* self) { return static_cast<HeadlessImGui*>(self)->clipboard.c_str(); };
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    }
    ~HeadlessImGui() { ImGui::DestroyContext(context_); }
    HeadlessImGui(const HeadlessImGui&) = delete;
    HeadlessImGui& operator=(const HeadlessImGui&) = delete;

    // One frame: `body` inside a borderless window at the top-left corner; returns its text.
    std::string frame(const std::function<void()>& body) {
        ImGui::GetIO().MousePos = mouse;
        ImGui::GetIO().MouseDown[0] = mouseDown;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(1200, 700));
        ImGui::Begin("panel", nullptr,
                     ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove);
        ImGui::LogToBuffer();
        body();
        std::string text = ImGui::GetCurrentContext()->LogBuffer.c_str();
        ImGui::LogFinish();
        ImGui::End();
        ImGui::Render();
        return text;
    }
    // Whether the window of this name (a popup's is its name) was drawn in the last frame.
    static bool shown(const char* windowName) {
        const ImGuiWindow* window = ImGui::FindWindowByName(windowName);
        return window != nullptr && window->Active;
    }
    // A click at a point: pressed in one frame, released in the next, where ImGui reports it.
    std::string click(ImVec2 at, const std::function<void()>& body) {
        mouse = at;
        mouseDown = true;
        frame(body);
        mouseDown = false;
        return frame(body);
    }

    ImVec2 mouse{-1, -1};
    bool mouseDown = false;
    std::string clipboard;

private:
    ImGuiContext* context_;
};

}  // namespace prism_test
