#pragma once
// A headless ImGui for the inspector's windows: an inspector without a window or renderer back
// end whose frames take a scripted display size, mouse and keys, and the means to find an item on
// the screen by its id path the way a user finds it by looking (by moving the mouse over it).

#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

#include "prism/inspector/inspector.h"

namespace prism_test {

// One part of an item's id path: a string label or an integer (ImGui::PushID(int)).
struct IdPart {
    IdPart(const char* text) : label(text) {}
    IdPart(int number) : index(number) {}
    std::string label;
    std::optional<int> index;
};

class ImGuiScript {
public:
    // `ini` is the settings file's text read before the first frame (window places and sizes).
    ImGuiScript(const std::filesystem::path& folder, const std::string& ini, ImVec2 display);

    // One frame: the state of the scripted input, then `draw` between the frame's brackets.
    void frame(const std::function<void()>& draw);
    // Moves the mouse (over one frame) and presses and releases a button there (two frames).
    void click(ImVec2 position, const std::function<void()>& draw, int button = 0);
    // Holds a key down for one frame, then lets it go.
    void pressKey(int key, const std::function<void()>& draw);

    // The id of a path below a window ("Game editor", "##tabs", "Configuration", "Force Branch").
    static ImGuiID idOf(ImGuiID seed, std::initializer_list<IdPart> path);
    static ImGuiID windowId(const char* name);
    // The id of a child window's own stack, made by BeginChild(name) inside `parentId`'s scope.
    static ImGuiID childWindowId(const char* parentWindow, ImGuiID scope, const char* name);
    // Where on the screen the item is found hovered, scanning the window's area; nothing when it
    // is never under the mouse there.
    std::optional<ImVec2> find(const char* windowName, ImGuiID item, const std::function<void()>& draw);

    ImVec2 mouse{-1.0f, -1.0f};
    std::array<bool, 3> buttons{};
    Prism::Inspector inspector;

private:
    ImVec2 display_;
    std::array<bool, 512> keys_{};
};

}  // namespace prism_test
