// The menu's drawing pass, inside the renderer's ImGui frame on the Gfx Thread: every size follows
// the work area's height (720 pixels are scale 1), the menu window with its header, tabs, footer
// and confirmation popups while the menu is open, and the overlays at all times.
#include "app/autosave.h"
#include "app/input_bindings.h"
#include "app/pc_settings.h"
#include "native/reset_request.h"
#include "pc_menu_confirm.h"
#include "pc_menu_font.h"
#include "pc_menu_fps_meter.h"
#include "pc_menu_overlays.h"
#include "pc_menu_pass.h"
#include "pc_menu_state.h"
#include "runtime/native_hooks/shell.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>

namespace app::menu {

namespace {

constexpr float kWindowMargin = 48.0f;
constexpr float kWindowWidth = 760.0f;
constexpr float kWindowHeight = 500.0f;
constexpr float kFooterHeight = 54.0f;
constexpr float kFooterButtonsFromRight = 330.0f;
constexpr float kFooterButtonWidth = 100.0f;
constexpr float kClearButtonWidth = 120.0f;
constexpr float kTitleFontScale = 1.18f;
constexpr ImU32 kDimming = IM_COL32(0, 0, 0, 145);
// A window too small for a tab (down to the game's 320 x 240) scrolls the tabs' part, with a scroll
// bar only then, so that nothing in it is out of reach; the menu window itself never scrolls.
constexpr ImGuiWindowFlags kMenuFlags =
    ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
constexpr ImGuiWindowFlags kPopupFlags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings;
constexpr const char* kMenuWindow = "##VelmPcMenu";
constexpr const char* kMenuBody = "##VelmPcMenuBody";
constexpr const char* kBindPopup = "Bind control";
constexpr const char* kResetPopup = "Reset game?";
constexpr const char* kExitPopup = "Exit game?";

// How long a settings problem found at start is pointed out over the game.
constexpr auto kSettingsNoticeTime = std::chrono::seconds(15);

// Gfx Thread only.
FpsMeter g_fps_meter;
std::optional<FpsMeter::Clock::time_point> g_first_pass;
bool g_was_open = false;
// The item the cursor is on, and whether the mouse wheel has scrolled the tabs' part since it came.
ImGuiID g_cursor_item = 0;
bool g_wheel_since_cursor_moved = false;

// Style sizes and the global font scale follow the pass's scale and are put back when it ends, so
// that whatever else draws with ImGui keeps its own.
class ScaledStyle {
public:
    explicit ScaledStyle(float scale) : style_(ImGui::GetStyle()), font_scale_(ImGui::GetIO().FontGlobalScale) {
        ImGui::GetStyle().ScaleAllSizes(scale);
        // The menu's font is rasterised for the scale already (pc_menu_font.h) and drawn at 1;
        // another font is scaled to the menu's size.
        ImGui::GetIO().FontGlobalScale =
            font_scale_ * font_pixels_for(scale * kReferenceHeight) / ImGui::GetFont()->FontSize;
        // ImGui takes the global font scale at the frame's start; pushing the font takes it now.
        ImGui::PushFont(ImGui::GetFont());
    }
    ~ScaledStyle() {
        ImGui::GetIO().FontGlobalScale = font_scale_;
        ImGui::PopFont();
        ImGui::GetStyle() = style_;
    }
    ScaledStyle(const ScaledStyle&) = delete;
    ScaledStyle& operator=(const ScaledStyle&) = delete;

private:
    ImGuiStyle style_;
    float font_scale_;
};

// The menu's own look, pushed around its window.
class MenuStyle {
public:
    explicit MenuStyle(float scale) {
        ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 10.0f * scale);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(22.0f * scale, 18.0f * scale));
        ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, 5.0f * scale);
        ImGui::PushStyleVar(ImGuiStyleVar_TabRounding, 5.0f * scale);
        ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0.025f, 0.035f, 0.055f, 0.98f));
        // The popups' title bars are active while they are shown.
        ImGui::PushStyleColor(ImGuiCol_TitleBg, ImVec4(0.05f, 0.18f, 0.28f, 1.0f));
        ImGui::PushStyleColor(ImGuiCol_TitleBgActive, ImVec4(0.05f, 0.18f, 0.28f, 1.0f));
        ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.08f, 0.38f, 0.56f, 1.0f));
        ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.11f, 0.52f, 0.72f, 1.0f));
        ImGui::PushStyleColor(ImGuiCol_CheckMark, ImVec4(0.45f, 0.95f, 0.75f, 1.0f));
    }
    ~MenuStyle() {
        ImGui::PopStyleColor(6);
        ImGui::PopStyleVar(4);
    }
    MenuStyle(const MenuStyle&) = delete;
    MenuStyle& operator=(const MenuStyle&) = delete;
};

void draw_header() {
    ImGui::SetWindowFontScale(kTitleFontScale);
    ImGui::TextUnformatted("Velmarch-3");
    ImGui::SetWindowFontScale(1.0f);
    ImGui::SameLine();
    ImGui::TextUnformatted("PC menu");
    ImGui::Separator();
    for (const std::string& problem : pc_settings_get_status()) {
        ImGui::TextWrapped("Settings error: %s", problem.c_str());
    }
}

constexpr const char* kFooterHint = "Escape / Back: close menu";
constexpr std::array<const char*, 3> kFooterButtons{"Continue", "Reset game", "Exit game"};

// Where the footer's parts go in the menu window, and the height it takes below the tabs.
struct FooterLayout {
    std::array<float, 3> widths{};
    float buttons_x = 0.0f;
    bool own_line = false;
    float height = 0.0f;
};

FooterLayout footer_layout(float scale) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // Each button as wide as its label needs (a small window's font is larger than its scale),
    // all kept within the window's right edge, and on a line of their own when the hint leaves
    // them no room beside it.
    FooterLayout layout;
    float total = style.ItemSpacing.x * (kFooterButtons.size() - 1);
    for (std::size_t i = 0; i < kFooterButtons.size(); ++i) {
        layout.widths[i] =
            std::max(kFooterButtonWidth * scale, ImGui::CalcTextSize(kFooterButtons[i]).x + 2 * style.FramePadding.x);
        total += layout.widths[i];
    }
    const float right = ImGui::GetCurrentWindow()->InnerClipRect.Max.x - ImGui::GetWindowPos().x;
    layout.buttons_x = std::min(ImGui::GetWindowWidth() - kFooterButtonsFromRight * scale, right - total);
    layout.own_line =
        layout.buttons_x < style.WindowPadding.x + ImGui::CalcTextSize(kFooterHint).x + style.ItemSpacing.x;
    // The space above the separator, the separator's line and the space below it, then the hint
    // and the buttons beside it or under it.
    const float needed = 2.0f * style.ItemSpacing.y + 1.0f +
                         (layout.own_line ? ImGui::GetTextLineHeightWithSpacing() : 0.0f) + ImGui::GetFrameHeight();
    layout.height = std::max(kFooterHeight * scale - style.WindowPadding.y, needed);
    return layout;
}

void draw_footer(const FooterLayout& layout) {
    const ImGuiStyle& style = ImGui::GetStyle();
    ImGui::Separator();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(kFooterHint);
    if (layout.own_line) {
        ImGui::SetCursorPosX(std::max(style.WindowPadding.x, layout.buttons_x));
    } else {
        ImGui::SameLine(layout.buttons_x);
    }
    for (std::size_t i = 0; i < kFooterButtons.size(); ++i) {
        if (i > 0) {
            ImGui::SameLine();
        }
        if (!ImGui::Button(kFooterButtons[i], ImVec2(layout.widths[i], 0.0f))) {
            continue;
        }
        if (i == 0) {
            set_open(false);
        } else {
            ImGui::OpenPopup(i == 1 ? kResetPopup : kExitPopup);
        }
    }
}

void draw_bind_popup(const MenuPass& pass) {
    if (pass.capture_started) {
        ImGui::OpenPopup(kBindPopup);
    }
    if (!ImGui::BeginPopupModal(kBindPopup, nullptr, kPopupFlags)) {
        return;
    }
    const CaptureState captured = capture();
    if (captured.action < 0 || captured.action >= kActionCount) {
        ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    const bool gamepad = captured.kind == CaptureKind::Gamepad;
    ImGui::Text("Player %d: %s", captured.player + 1, input_actions()[captured.action].label);
    ImGui::TextUnformatted(gamepad ? "Release the current control, then press a button, trigger, or stick direction."
                                   : "Release the current key, then press the new key.");
    if (ImGui::Button("Clear binding", ImVec2(kClearButtonWidth * pass.scale, 0.0f))) {
        input_bindings_set(captured.action, gamepad, gamepad ? kUnboundGamepad : kUnboundKey, captured.player);
        cancel_capture();
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    if (ImGui::Button("Cancel")) {
        cancel_capture();
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

void draw_reset_popup() {
    if (!ImGui::BeginPopupModal(kResetPopup, nullptr, kPopupFlags)) {
        return;
    }
    ImGui::TextUnformatted("Return to the opening screen?");
    ImGui::TextUnformatted("Unsaved progress will be lost.");
    if (menu::confirmed_with_cancel_focused("Reset")) {
        set_open(false);
        cancel_capture();
        native_request_game_reset();
    }
    ImGui::EndPopup();
}

void draw_exit_popup() {
    if (!ImGui::BeginPopupModal(kExitPopup, nullptr, kPopupFlags)) {
        return;
    }
    ImGui::TextUnformatted("Exit Velmarch-3?");
    if (menu::confirmed_with_cancel_focused("Exit")) {
        request_exit();
    }
    ImGui::EndPopup();
}

// A popup left open when the menu closed does not come back with it.
void close_menu_popups() {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    const ImGuiID menu = ImHashStr(kMenuWindow);
    for (int level = 0; level < g.OpenPopupStack.Size; ++level) {
        if (g.OpenPopupStack[level].OpenParentId == menu) {
            ImGui::ClosePopupToLevel(level, false);
            return;
        }
    }
}

// ImGui draws the navigation cursor's frame this many pixels around its item, whatever the scale,
// and pushes a clip rectangle of the frame's own where the item's window would cut it: the frame
// of an item the mouse wheel scrolled half out of the tabs' part would be drawn over the header or
// the footer. So the part cuts whatever it drew at its top and bottom edges (its sides are inside
// the menu's padding), and keeps that many pixels above its first row and below its last, so that
// the frame of a row scrolled to either end is not cut.
constexpr float kCursorFrameReach = 4.0f;

// ImGui scrolls the cursor's item into view with a margin of the item spacing alone, less than that
// frame at a small scale: while the cursor is on an item of the part, the part is scrolled on until
// the item's frame shows whole, unless the mouse wheel has scrolled it since the cursor came there.
void keep_cursor_frame_in_view(ImGuiWindow& part) {
    const ImGuiContext& g = *ImGui::GetCurrentContext();
    if (g.NavId != g_cursor_item) {
        g_cursor_item = g.NavId;
        g_wheel_since_cursor_moved = false;
    }
    g_wheel_since_cursor_moved = g_wheel_since_cursor_moved || g.IO.MouseWheel != 0.0f;
    if (g.NavWindow != &part || g.NavId == 0 || g.NavDisableHighlight || g_wheel_since_cursor_moved) {
        return;
    }
    const ImRect item = ImGui::WindowRectRelToAbs(&part, part.NavRectRel[g.NavLayer]);
    const ImRect rows = part.Rect();
    if (item.Min.y - kCursorFrameReach < rows.Min.y) {
        ImGui::SetScrollY(&part, part.Scroll.y - (rows.Min.y - (item.Min.y - kCursorFrameReach)));
    } else if (item.Max.y + kCursorFrameReach > rows.Max.y) {
        // Never so far that the item's top goes out of view: an item taller than the part would
        // otherwise be scrolled up and down in turn.
        ImGui::SetScrollY(&part, part.Scroll.y + std::min(item.Max.y + kCursorFrameReach - rows.Max.y,
                                                          item.Min.y - kCursorFrameReach - rows.Min.y));
    }
}

// Whatever a window drew, and the windows inside it (a table's scrolling rows), is cut at the rows
// from `top` to `bottom` and at its own top and bottom edges.
void keep_rows_inside(const ImGuiWindow& window, float top, float bottom) {
    top = std::max(top, window.Rect().Min.y);
    bottom = std::max(top, std::min(bottom, window.Rect().Max.y));
    for (ImDrawCmd& command : window.DrawList->CmdBuffer) {
        command.ClipRect.y = std::clamp(command.ClipRect.y, top, bottom);
        command.ClipRect.w = std::clamp(command.ClipRect.w, command.ClipRect.y, bottom);
    }
    for (const ImGuiWindow* child : window.DC.ChildWindows) {
        keep_rows_inside(*child, top, bottom);
    }
}

void draw_menu(MenuPass& pass) {
    const ImGuiViewport& viewport = *ImGui::GetMainViewport();
    const float scale = pass.scale;
    if (!g_was_open) {
        close_menu_popups();
    }
    ImGui::CaptureKeyboardFromApp(true);
    ImGui::CaptureMouseFromApp(true);
    ImGui::GetBackgroundDrawList()->AddRectFilled(
        viewport.Pos, ImVec2(viewport.Pos.x + viewport.Size.x, viewport.Pos.y + viewport.Size.y), kDimming);

    const ImVec2 size{std::max(1.0f, std::min(viewport.WorkSize.x - kWindowMargin * scale, kWindowWidth * scale)),
                      std::max(1.0f, std::min(viewport.WorkSize.y - kWindowMargin * scale, kWindowHeight * scale))};
    const ImVec2 centre{viewport.WorkPos.x + viewport.WorkSize.x * 0.5f,
                        viewport.WorkPos.y + viewport.WorkSize.y * 0.5f};
    ImGui::SetNextWindowPos(centre, ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
    const MenuStyle style(scale);
    if (ImGui::Begin(kMenuWindow, nullptr, kMenuFlags)) {
        draw_header();
        ImGui::BeginDisabled(capture().action >= 0);
        // The tabs scroll in what the header and the footer leave them, so that the footer is in
        // view whatever the tab and the window's size; the cursor's moves scroll them along.
        const FooterLayout footer = footer_layout(scale);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, kCursorFrameReach));
        const bool shown = ImGui::BeginChild(kMenuBody, ImVec2(0.0f, -footer.height), false,
                                             ImGuiWindowFlags_NavFlattened | ImGuiWindowFlags_AlwaysUseWindowPadding);
        ImGui::PopStyleVar();
        if (shown) {
            draw_tabs(pass);
            ImGuiWindow& part = *ImGui::GetCurrentWindow();
            keep_cursor_frame_in_view(part);
            keep_rows_inside(part, part.Rect().Min.y, part.Rect().Max.y);
        }
        ImGui::EndChild();
        draw_footer(footer);
        ImGui::EndDisabled();
        draw_bind_popup(pass);
        draw_reset_popup();
        draw_exit_popup();
    }
    ImGui::End();
}

}  // namespace

void apply(const MenuPass& pass) { pc_settings_apply(pass.settings); }

void draw() {
    if (ImGui::GetCurrentContext() == nullptr || !ImGui::GetCurrentContext()->WithinFrameScope) {
        return;
    }
    const auto now = FpsMeter::Clock::now();
    g_fps_meter.sample(now, presented_frames());
    if (!g_first_pass) {
        g_first_pass = now;
    }
    const ImGuiViewport& viewport = *ImGui::GetMainViewport();
    MenuPass pass;
    pass.settings = get_pc_settings();
    if (!(viewport.WorkSize.x > 0.0f) || !(viewport.WorkSize.y > 0.0f)) {
        return;
    }
    pass.scale = viewport.WorkSize.y / kReferenceHeight;
    pass.navigation = navigation_snapshot();
    const ScaledStyle scaled(pass.scale);
    const bool open = is_open();
    if (open) {
        draw_menu(pass);
    }
    record_navigation_cursor(open ? ImGui::GetCurrentContext()->NavId : 0);
    g_was_open = open;
    const bool settings_notice =
        !open && now - *g_first_pass < kSettingsNoticeTime && !pc_settings_get_status().empty();
    draw_overlays(
        {autosave_result(), pass.settings.show_fps, g_fps_meter.value(), native_cheats_active(), settings_notice},
        pass.scale);
}

}  // namespace app::menu
