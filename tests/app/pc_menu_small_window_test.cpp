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

// With the cursor on a tab, the mouse wheel scrolls the tabs' part a little at a time until the tab
// bar is under the header: at every step, nothing the part draws (the cursor's frame around the
// half-hidden tab included) reaches above or below the part, over the header or the footer.
TEST_P(TinyWindow, TheWheelScrollsTheCursorsFrameUnderTheHeaderNotOverIt) {
    open();
    select_tab("Graphics");
    ImGuiWindow* part = body();
    ASSERT_NE(part, nullptr);
    ASSERT_GT(part->ScrollMax.y, 0.0f) << "the Graphics tab scrolls at this size";
    ui.focus(part, tab_id("Graphics"));
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = part->Rect().GetCenter();
    ui.frames(2);
    // Each step scrolls a few pixels; 40 pixels are past the tab bar at these sizes.
    const float past_the_tabs = std::min(part->ScrollMax.y, 40.0f);
    int frames_on_the_tab = 0;
    for (int step = 0; step < 60 && part->Scroll.y < past_the_tabs; ++step) {
        io.MouseWheel = -0.05f;
        ui.frame();
        const ImRect rows = part->Rect();
        for (const ImDrawCmd& command : part->DrawList->CmdBuffer) {
            if (command.ElemCount == 0) {
                continue;
            }
            EXPECT_GE(command.ClipRect.y, rows.Min.y) << "scrolled to " << part->Scroll.y;
            EXPECT_LE(command.ClipRect.w, rows.Max.y) << "scrolled to " << part->Scroll.y;
        }
        frames_on_the_tab += nav_id() == tab_id("Graphics") && !ImGui::GetCurrentContext()->NavDisableHighlight;
    }
    EXPECT_GE(part->Scroll.y, past_the_tabs) << "the wheel scrolled the part";
    EXPECT_GT(frames_on_the_tab, 0) << "the cursor's frame stayed on the tab while the part scrolled";
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinyWindow,
                         ::testing::Values(TinyWindowCase{"TheGamesOwn", 320.0f, 240.0f},
                                           TinyWindowCase{"Wide", 427.0f, 240.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
