#include "pc_menu_imgui.h"

#include "pc_menu_state.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

namespace menu_test {

HeadlessImGui::HeadlessImGui(float width, float height) : context_(ImGui::CreateContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // also for the tests that draw without the navigation feed
    io.DisplaySize = ImVec2(width, height);
    io.DeltaTime = 1.0f / 60.0f;
    unsigned char* pixels = nullptr;
    int atlas_width = 0;
    int atlas_height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &atlas_width, &atlas_height);
}

HeadlessImGui::~HeadlessImGui() { ImGui::DestroyContext(context_); }

void HeadlessImGui::frame() {
    app::menu::feed_navigation();
    ImGui::NewFrame();
    app::menu::draw();
    ImGui::Render();
}

void HeadlessImGui::frames(int count) {
    for (int i = 0; i < count; ++i) {
        frame();
    }
}

ImGuiWindow* HeadlessImGui::window(const char* name) const {
    ImGuiWindow* found = ImGui::FindWindowByName(name);
    return found != nullptr && found->Active ? found : nullptr;
}

ImGuiWindow* HeadlessImGui::window_starting(const std::string& prefix) const {
    for (ImGuiWindow* candidate : context_->Windows) {
        if (candidate->Active && std::string(candidate->Name).rfind(prefix, 0) == 0) {
            return candidate;
        }
    }
    return nullptr;
}

namespace {

struct DrawnGlyph {
    const ImFontGlyph* glyph;
    const ImDrawVert* quad;
    ImRect clip;  // the clip rectangle of the command that draws it
};

// Every glyph quad of the window's draw list, in drawing order: four vertices whose texture
// corners are exactly a glyph's.
std::vector<DrawnGlyph> drawn_glyphs(const ImGuiWindow* window) {
    const ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
    std::map<std::pair<float, float>, const ImFontGlyph*> by_corner;
    for (const ImFontGlyph& glyph : font->Glyphs) {
        if (glyph.Visible) {
            by_corner.emplace(std::make_pair(glyph.U0, glyph.V0), &glyph);
        }
    }
    // The window's own glyphs, then those of the child windows it holds (the menu's scrolling part).
    std::vector<const ImGuiWindow*> windows{window};
    for (std::size_t w = 0; w < windows.size(); ++w) {
        for (const ImGuiWindow* child : windows[w]->DC.ChildWindows) {
            windows.push_back(child);
        }
    }
    std::vector<DrawnGlyph> glyphs;
    for (const ImGuiWindow* drawing : windows) {
        const ImDrawList& list = *drawing->DrawList;
        const ImVector<ImDrawVert>& vertices = list.VtxBuffer;
        std::vector<ImRect> clips(vertices.Size);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            for (unsigned int i = 0; i < command.ElemCount; ++i) {
                clips[command.VtxOffset + list.IdxBuffer[command.IdxOffset + i]] = ImRect(command.ClipRect);
            }
        }
        for (int i = 0; i + 3 < vertices.Size; ++i) {
            const ImDrawVert* quad = &vertices[i];
            const auto match = by_corner.find({quad[0].uv.x, quad[0].uv.y});
            if (match == by_corner.end()) {
                continue;
            }
            const ImFontGlyph& glyph = *match->second;
            if (quad[1].uv.x == glyph.U1 && quad[1].uv.y == glyph.V0 && quad[2].uv.x == glyph.U1 &&
                quad[2].uv.y == glyph.V1 && quad[3].uv.x == glyph.U0 && quad[3].uv.y == glyph.V1) {
                glyphs.push_back({&glyph, quad, clips[i]});
                i += 3;
            }
        }
    }
    return glyphs;
}

float drawn_scale(const DrawnGlyph& drawn) {
    const ImFontGlyph& glyph = *drawn.glyph;
    // Heights: a line of text starts at a whole pixel and a glyph's rows are whole pixels of the
    // atlas, so the measure is exact (the pen's advance along the line is not).
    return glyph.Y1 != glyph.Y0 ? (drawn.quad[2].pos.y - drawn.quad[0].pos.y) / (glyph.Y1 - glyph.Y0) : 1.0f;
}

// The glyphs as lines of text: one line per row of glyphs, a space wherever the pen skipped at
// least one character's advance.
std::string glyph_text(const std::vector<DrawnGlyph>& glyphs) {
    std::string text;
    bool first = true;
    float pen_x = 0.0f;
    float line_y = 0.0f;
    float advance = 0.0f;
    for (const DrawnGlyph& drawn : glyphs) {
        const ImFontGlyph& glyph = *drawn.glyph;
        const ImDrawVert* quad = drawn.quad;
        const float scale = drawn_scale(drawn);
        const float x = quad[0].pos.x - glyph.X0 * scale;
        const float y = quad[0].pos.y - glyph.Y0 * scale;
        if (!first) {
            if (std::fabs(y - line_y) > 0.5f) {
                text += '\n';
            } else if (x > pen_x + advance + 0.5f) {
                text += ' ';
            }
        }
        text += static_cast<char>(glyph.Codepoint);
        first = false;
        pen_x = x;
        line_y = y;
        advance = glyph.AdvanceX * scale;
    }
    return text;
}

}  // namespace

std::string HeadlessImGui::text(const ImGuiWindow* window) const { return glyph_text(drawn_glyphs(window)); }

std::string HeadlessImGui::text_whole_inside(const ImGuiWindow* window, const ImRect& bounds) const {
    std::vector<DrawnGlyph> whole;
    for (const DrawnGlyph& drawn : drawn_glyphs(window)) {
        const ImRect quad(drawn.quad[0].pos, drawn.quad[2].pos);
        if (drawn.clip.Contains(quad) && bounds.Contains(quad)) {
            whole.push_back(drawn);
        }
    }
    return glyph_text(whole);
}

std::string HeadlessImGui::text_outside(const ImGuiWindow* window, float left, float right) const {
    std::string outside;
    for (const DrawnGlyph& drawn : drawn_glyphs(window)) {
        if (drawn.quad[0].pos.x < left || drawn.quad[2].pos.x > right) {
            outside += static_cast<char>(drawn.glyph->Codepoint);
        }
    }
    return outside;
}

std::vector<float> HeadlessImGui::glyph_scales(const ImGuiWindow* window) const {
    std::vector<float> scales;
    for (const DrawnGlyph& drawn : drawn_glyphs(window)) {
        scales.push_back(drawn_scale(drawn));
    }
    return scales;
}

ImU32 HeadlessImGui::text_colour(const ImGuiWindow* window) const {
    const std::vector<DrawnGlyph> glyphs = drawn_glyphs(window);
    return glyphs.empty() ? 0 : glyphs.front().quad[0].col;
}

void HeadlessImGui::focus(ImGuiWindow* window, ImGuiID id) {
    ImGui::FocusWindow(window);
    ImGui::SetFocusID(id, window);
    context_->NavDisableHighlight = false;
    context_->NavDisableMouseHover = true;
    context_->NavInitRequest = false;
}

bool HeadlessImGui::click(const ImGuiWindow* window, const std::string& label) {
    std::string drawn;
    std::vector<ImVec2> centres;
    for (const DrawnGlyph& glyph : drawn_glyphs(window)) {
        drawn += static_cast<char>(glyph.glyph->Codepoint);
        centres.emplace_back((glyph.quad[0].pos.x + glyph.quad[2].pos.x) * 0.5f,
                             (glyph.quad[0].pos.y + glyph.quad[2].pos.y) * 0.5f);
    }
    std::string glyphs = label;  // spaces draw no glyph
    std::erase(glyphs, ' ');
    const std::size_t at = drawn.find(glyphs);
    if (at == std::string::npos) {
        return false;
    }
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = ImVec2(centres[at].x - 1.0f, centres[at].y);
    frame();
    io.MousePos = centres[at];  // a move: the mouse hovers again after the navigation cursor took over
    frame();
    io.MouseDown[0] = true;
    frame();
    io.MouseDown[0] = false;
    frames(2);  // a button acts on the release; the next frame shows what it did
    return true;
}

ImGuiID item_id(ImGuiID seed, std::initializer_list<const char*> labels) {
    for (const char* label : labels) {
        seed = ImHashStr(label, 0, seed);
    }
    return seed;
}

ImGuiID int_id(ImGuiID seed, int value) { return ImHashData(&value, sizeof(value), seed); }

ImGuiWindow* menu_body(const ImGuiWindow* menu) {
    if (menu == nullptr) {
        return nullptr;
    }
    constexpr const char* kBody = "##VelmPcMenuBody";
    char name[256];
    std::snprintf(name, sizeof name, "%s/%s_%08X", menu->Name, kBody, ImHashStr(kBody, 0, menu->ID));
    return ImGui::FindWindowByName(name);
}

}  // namespace menu_test
