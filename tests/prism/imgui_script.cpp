#include "imgui_script.h"

#include <fstream>

namespace prism_test {

namespace {

// Any API but Vulkan: frames are built and nothing is recorded.
constexpr int32_t kNoRendererAPI = 2;

}  // namespace

ImGuiScript::ImGuiScript(const std::filesystem::path& folder, const std::string& ini, ImVec2 display)
    : inspector(nullptr, nullptr, kNoRendererAPI, nullptr), display_(display) {
    const std::filesystem::path path = folder / "prism-imgui.ini";
    std::ofstream(path) << ini;
    inspector.setIniPath(path);
}

void ImGuiScript::frame(const std::function<void()>& draw) {
    inspector.newFrame([this] {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = display_;
        io.DeltaTime = 1.0f / 60.0f;
        io.MousePos = mouse;
        for (size_t b = 0; b < buttons.size(); ++b) {
            io.MouseDown[b] = buttons[b];
        }
        for (size_t k = 0; k < keys_.size(); ++k) {
            io.KeysDown[k] = keys_[k];
        }
    });
    draw();
    inspector.endFrame();
}

void ImGuiScript::click(ImVec2 position, const std::function<void()>& draw, int button) {
    mouse = position;
    frame(draw);
    buttons[size_t(button)] = true;
    frame(draw);
    buttons[size_t(button)] = false;
    frame(draw);
}

void ImGuiScript::pressKey(int key, const std::function<void()>& draw) {
    keys_[size_t(key)] = true;
    frame(draw);
    keys_[size_t(key)] = false;
    frame(draw);
}

ImGuiID ImGuiScript::idOf(ImGuiID seed, std::initializer_list<IdPart> path) {
    ImGuiID id = seed;
    for (const IdPart& part : path) {
        id = part.index ? ImHashData(&*part.index, sizeof(int), id) : ImHashStr(part.label.c_str(), 0, id);
    }
    return id;
}

ImGuiID ImGuiScript::windowId(const char* name) { return ImHashStr(name, 0, 0); }

ImGuiID ImGuiScript::childWindowId(const char* parentWindow, ImGuiID scope, const char* name) {
    const ImGuiID id = ImHashStr(name, 0, scope);
    char title[256];
    ImFormatString(title, sizeof(title), "%s/%s_%08X", parentWindow, name, id);
    return ImHashStr(title, 0, 0);
}

std::optional<ImVec2> ImGuiScript::find(const char* windowName, ImGuiID item, const std::function<void()>& draw) {
    frame(draw);
    const ImGuiWindow* window = ImGui::FindWindowByName(windowName);
    if (window == nullptr) {
        return std::nullopt;
    }
    const ImVec2 origin = window->Pos, size = window->Size;
    for (float x = origin.x + 12.0f; x < origin.x + size.x; x += 60.0f) {
        for (float y = origin.y + 2.0f; y < origin.y + size.y; y += 3.0f) {
            mouse = ImVec2(x, y);
            frame(draw);
            if (ImGui::GetCurrentContext()->HoveredId == item) {
                return mouse;
            }
        }
    }
    return std::nullopt;
}

}  // namespace prism_test
