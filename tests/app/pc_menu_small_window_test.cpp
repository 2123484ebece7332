// The PC menu in the smallest windows the program allows (the game's 320 x 240 and its 16:9 width,
// 427 x 240): reached with the controller or the keyboard, every tab and the footer's buttons come
// into view inside the window with the cursor's frame around them, and drawn, nothing of any tab
// reaches past the window's edges, nor past the part that scrolls when the mouse wheel scrolls it.

#include "app/display_modes.h"
#include "pc_menu_fixture.h"
#include "pc_menu_picture.h"
#include "sdl_test_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>

namespace {

using menu_test::MenuTest;

constexpr std::array<const char*, 5> kTabs{"Game", "Graphics", "Audio", "Controls", "Cheats"};

// How a player moves the menu's cursor: SDL controller buttons (with the left stick's downward
// half-axis every other step down) or keyboard scancodes, as the menu's gate maps them.
struct Controls {
    const char* name;
    bool keyboard;
    int up;
    int down;
    int down_other;
    int left;
    int right;
    int activate;
};
constexpr Controls kPad{"pad", false, 11, 12, 24, 13, 14, 0};
constexpr Controls kKeyboard{"keyboard", true, 82, 81, 81, 80, 79, 44};

// ImGui draws the cursor's frame this many pixels around its item.
constexpr float kCursorFrameReach = 4.0f;

struct TinyWindowCase {
    const char* name;
    float width;
    float height;
};

class TinyWindow : public MenuTest, public ::testing::WithParamInterface<TinyWindowCase> {
protected:
    TinyWindow() : MenuTest(GetParam().width, GetParam().height) {}

    // The Graphics tab with its monitor rows, as on a machine with a display.
    void SetUp() override {
        app::display_enumerate();
        ASSERT_FALSE(app::monitor_list_copy().empty());
    }

    // A control of the menu player's pad, or a key, pressed for a frame and released for a frame.
    void press(const Controls& controls, int control) {
        if (controls.keyboard) {
            set_key(control, true);
            ui.frame();
            set_key(control, false);
        } else {
            set_control(0, control, 1.0f);
            ui.frame();
            set_control(0, control, 0.0f);
        }
        ui.frame();
    }
    void reach_every_tab_and_the_footer(const Controls& controls);
    ImGuiID nav_id() const { return ImGui::GetCurrentContext()->NavId; }
    ImGuiID tab_id(const char* tab) const { return body_item({"##VelmPcMenuTabs", tab}); }
    bool on_tab_bar() const {
        for (const char* tab : kTabs) {
            if (nav_id() == tab_id(tab)) {
                return true;
            }
        }
        return false;
    }
    ImGuiID selected_tab() const {
        const ImGuiTabBar* bar = ImGui::GetCurrentContext()->TabBars.GetByKey(body_item({"##VelmPcMenuTabs"}));
        return bar != nullptr ? bar->SelectedTabId : 0;
    }
    // The navigation cursor's item, in screen pixels.
    ImRect cursor() const {
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        return ImGui::WindowRectRelToAbs(g.NavWindow, g.NavWindow->NavRectRel[g.NavLayer]);
    }
    // The cursor's item lies whole inside the menu window, and with the frame drawn around it inside
    // the part it scrolls in.
    void expect_cursor_inside(const std::string& where) const {
        const ImRect item = cursor();
        const ImGuiWindow* nav_window = ImGui::GetCurrentContext()->NavWindow;
        EXPECT_TRUE(menu()->Rect().Contains(item))
            << where << ": item (" << item.Min.x << ", " << item.Min.y << ")-(" << item.Max.x << ", " << item.Max.y
            << ") in the menu (" << menu()->Rect().Max.x << ", " << menu()->Rect().Max.y << ")";
        ImRect frame = item;
        frame.Expand(ImVec2(0.0f, kCursorFrameReach));
        EXPECT_TRUE(nav_window->Rect().Contains(frame))
            << where << ": the cursor's frame rows " << frame.Min.y << ".." << frame.Max.y << " in " << nav_window->Name
            << " " << nav_window->Rect().Min.y << ".." << nav_window->Rect().Max.y;
    }

    const app_test::SdlSession sdl;
};

void TinyWindow::reach_every_tab_and_the_footer(const Controls& controls) {
    open();
    for (const char* tab : kTabs) {
        SCOPED_TRACE(std::string(controls.name) + ": " + tab);
        for (int step = 0; step < 60 && !on_tab_bar(); ++step) {
            press(controls, controls.up);
        }
        ASSERT_TRUE(on_tab_bar()) << "up leads to the tab bar";
        for (int step = 0; step < 5 && nav_id() != tab_id(tab); ++step) {
            press(controls, controls.right);
        }
        for (int step = 0; step < 5 && nav_id() != tab_id(tab); ++step) {
            press(controls, controls.left);
        }
        ASSERT_EQ(nav_id(), tab_id(tab));
        expect_cursor_inside("its tab");
        press(controls, controls.activate);
        ui.frame();
        ASSERT_EQ(selected_tab(), tab_id(tab));

        // Down through every control of the tab to the footer, on the stick every other step: each
        // item the cursor lands on is scrolled into view.
        const ImGuiID continue_id = menu_item({"Continue"});
        for (int step = 0; step < 80 && nav_id() != continue_id; ++step) {
            press(controls, step % 2 == 0 ? controls.down : controls.down_other);
            ui.frame();
            expect_cursor_inside("step " + std::to_string(step));
        }
        ASSERT_EQ(nav_id(), continue_id) << "down leads to the footer";
        for (const char* button : {"Reset game", "Exit game"}) {
            press(controls, controls.right);
            ASSERT_EQ(nav_id(), menu_item({button}));
            expect_cursor_inside(button);
        }
        // Exit game and Reset game ask, with the cursor on Cancel; A on Cancel keeps the game.
        for (const char* popup : {"Exit game?", "Reset game?"}) {
            press(controls, controls.activate);
            ImGuiWindow* asking = ui.window(popup);
            ASSERT_NE(asking, nullptr) << popup;
            EXPECT_TRUE(
                ImRect(ImVec2(0.0f, 0.0f), ImVec2(GetParam().width, GetParam().height)).Contains(asking->Rect()))
                << popup;
            expect_cursor_inside(popup);
            press(controls, controls.activate);
            EXPECT_EQ(ui.window(popup), nullptr) << popup;
            press(controls, controls.left);
        }
        EXPECT_FALSE(app::menu::take_exit_request());
        ASSERT_TRUE(app::menu::is_open());
    }
    press(controls, controls.left);
    ASSERT_EQ(nav_id(), menu_item({"Continue"}));
    press(controls, controls.activate);
    EXPECT_FALSE(app::menu::is_open()) << "Continue closes the menu";
}

TEST_P(TinyWindow, ThePadReachesEveryTabAndTheFootersButtonsInsideTheWindow) {
    connect(0, "Menu pad");
    reach_every_tab_and_the_footer(kPad);
}

TEST_P(TinyWindow, TheKeyboardReachesEveryTabAndTheFootersButtonsInsideTheWindow) {
    reach_every_tab_and_the_footer(kKeyboard);
}

// Each tab drawn scrolled to its top and to its bottom: nothing of the frame is drawn outside the
// window (no clip rectangle past its edges, no triangle drawn uncut with a vertex past them), and
// the header and the footer are drawn whole. The pictures go to /tmp/h122/ to be looked at.
TEST_P(TinyWindow, EveryTabIsDrawnInsideTheWindow) {
    const TinyWindowCase& c = GetParam();
    const std::filesystem::path pictures = std::filesystem::temp_directory_path() / "h122";
    std::filesystem::create_directories(pictures);
    open();
    for (const char* tab : kTabs) {
        select_tab(tab);
        for (const bool bottom : {false, true}) {
            const std::string name = std::string(c.name) + "_" + tab + (bottom ? "_bottom" : "_top");
            scroll_body_to(bottom ? body()->ScrollMax.y : 0.0f);
            ui.frames(2);
            const ImDrawData& data = *ImGui::GetDrawData();
            EXPECT_EQ(menu_test::drawn_outside(data, c.width, c.height), "") << name;
            // The header and the footer are drawn whole at every scroll position of the tabs.
            const std::string whole = ui.text_whole_inside(menu(), ImRect(0.0f, 0.0f, c.width, c.height));
            for (const char* label :
                 {"Velmarch-3 PC menu", "Escape / Back: close menu", "Continue", "Reset game", "Exit game"}) {
                EXPECT_NE(whole.find(label), std::string::npos) << name << ": " << label << " in\n" << whole;
            }
            const int width = static_cast<int>(c.width);
            const int height = static_cast<int>(c.height);
            EXPECT_TRUE(menu_test::write_png(pictures / (name + ".png"), menu_test::draw_picture(data, width, height)))
                << name;
        }
    }
}

// The draw commands of a window, and of the windows inside it (a table's scrolling rows), that reach
// above or below the rows from `top` to `bottom` or the window's own, one line each.
std::string drawn_past(const ImGuiWindow& window, float top, float bottom) {
    top = std::max(top, window.Rect().Min.y);
    bottom = std::min(bottom, window.Rect().Max.y);
    std::string past;
    for (const ImDrawCmd& command : window.DrawList->CmdBuffer) {
        if (command.ElemCount != 0 && (command.ClipRect.y < top || command.ClipRect.w > bottom)) {
            past += std::string(window.Name) + ": rows " + std::to_string(command.ClipRect.y) + ".." +
                    std::to_string(command.ClipRect.w) + "\n";
        }
    }
    for (const ImGuiWindow* child : window.DC.ChildWindows) {
        past += drawn_past(*child, top, bottom);
    }
    return past;
}

// With the cursor on a tab, the mouse wheel scrolls the tabs' part a little at a time until the
// tab is under the header; with the cursor on a binding of the Controls tab's table (a window of
// its own inside the part), the wheel scrolls the table until the binding is under its first row.
// At every step nothing the part draws, the cursor's frame around the half-hidden item included,
// reaches past the window it scrolls in: over the header, the footer or the table's neighbours.
TEST_P(TinyWindow, TheWheelScrollsTheCursorsFrameUnderTheHeaderNotOverIt) {
    struct Case {
        const char* tab;
        bool in_the_table;
    };
    for (const Case& c : {Case{"Graphics", false}, Case{"Controls", true}}) {
        SCOPED_TRACE(c.tab);
        open();
        select_tab(c.tab);
        ui.focus(body(), tab_id(c.tab));
        ui.frame();
        // The table scrolls in a window of its own inside the part, which the cursor's moves treat
        // as the part's: down until the cursor is on one of its bindings.
        ImGuiWindow* scrolled = body();
        if (c.in_the_table) {
            scrolled = ui.window_starting(std::string(body()->Name) + "/##InputBindings");
            ASSERT_NE(scrolled, nullptr);
            for (int step = 0; step < 30 && !scrolled->Rect().Contains(cursor()); ++step) {
                press(kKeyboard, kKeyboard.down);
            }
            ASSERT_TRUE(scrolled->Rect().Contains(cursor())) << "the cursor reaches the table";
        }
        ASSERT_GT(scrolled->ScrollMax.y, 0.0f) << scrolled->Name << " scrolls at this size";
        const ImGuiID cursor = nav_id();
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = scrolled->Rect().GetCenter();
        ui.frames(2);
        // Each step scrolls a few pixels (a quarter of a notch); 40 pixels take the cursor's item out of
        // view.
        const float to = std::min(scrolled->ScrollMax.y, scrolled->Scroll.y + 40.0f);
        int frames_with_the_cursor = 0;
        for (int step = 0; step < 60 && scrolled->Scroll.y < to; ++step) {
            io.MouseWheel = -0.25f;
            ui.frame();
            EXPECT_EQ(drawn_past(*body(), body()->Rect().Min.y, body()->Rect().Max.y), "")
                << "scrolled to " << scrolled->Scroll.y;
            frames_with_the_cursor += nav_id() == cursor && !ImGui::GetCurrentContext()->NavDisableHighlight;
        }
        EXPECT_GE(scrolled->Scroll.y, to) << "the wheel scrolled " << scrolled->Name;
        EXPECT_GT(frames_with_the_cursor, 0) << "the cursor's frame stayed while the wheel scrolled";
        io.MousePos = ImVec2(-FLT_MAX, -FLT_MAX);
        scroll_body_to(0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinyWindow,
                         ::testing::Values(TinyWindowCase{"TheGamesOwn", 320.0f, 240.0f},
                                           TinyWindowCase{"Wide", 427.0f, 240.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
