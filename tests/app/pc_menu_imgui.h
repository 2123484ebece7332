#pragma once
// A headless ImGui context for the menu window's tests: the display size set, the font atlas built,
// no back end. Frames run as the renderer runs them; what a window drew is read back as text, and
// widgets are found by the IDs their labels hash to.

#include <imgui.h>
#include <imgui_internal.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace menu_test {

class HeadlessImGui {
public:
    HeadlessImGui(float width, float height);
    ~HeadlessImGui();
    HeadlessImGui(const HeadlessImGui&) = delete;
    HeadlessImGui& operator=(const HeadlessImGui&) = delete;

    // The navigation feed, the frame's start, the drawing pass and the frame's end.
    void frame();
    void frames(int count);

    // The window of that name drawn in the last frame, or null.
    ImGuiWindow* window(const char* name) const;
    // The first window drawn in the last frame whose name starts with `prefix` (child windows are
    // named after their parent and their own label).
    ImGuiWindow* window_starting(const std::string& prefix) const;
    // The text a window drew in the last frame: one line per row of glyphs, a space wherever the
    // pen skipped at least one character's advance.
    std::string text(const ImGuiWindow* window) const;
    // The text of the glyphs the window drew in the last frame whole: each inside its clip rectangle
    // and inside `bounds`, laid out as text() lays them out.
    std::string text_whole_inside(const ImGuiWindow* window, const ImRect& bounds) const;
    // The characters of the glyphs the window drew in the last frame that reach left of `left` or
    // right of `right` (a label cut off at the window's edge), in drawing order.
    std::string text_outside(const ImGuiWindow* window, float left, float right) const;
    // The scale each glyph the window drew in the last frame was drawn at, in drawing order.
    std::vector<float> glyph_scales(const ImGuiWindow* window) const;
    // The colour of the first glyph a window drew in the last frame; 0 when it drew none.
    ImU32 text_colour(const ImGuiWindow* window) const;
    // Puts the navigation cursor on an item of the window, as moving onto it would.
    void focus(ImGuiWindow* window, ImGuiID id);
    // Clicks with the mouse the widget whose label the window drew in the last frame: the cursor
    // moves onto the label's first glyph (ImGui lets the mouse hover only once it has moved), then
    // the left button goes down for a frame and up for two. False when the window drew no such label.
    bool click(const ImGuiWindow* window, const std::string& label);

private:
    ImGuiContext* context_;
};

// The ID of a widget whose labels (windows, tab bars, tabs, the widget itself) follow one another
// from `seed`, as ImGui hashes them.
ImGuiID item_id(ImGuiID seed, std::initializer_list<const char*> labels);

// The PC menu's child window that holds its tabs, by the name ImGui gives a child window.
ImGuiWindow* menu_body(const ImGuiWindow* menu);
// The ID of an item pushed with an integer ID.
ImGuiID int_id(ImGuiID seed, int value);

}  // namespace menu_test
