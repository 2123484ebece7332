// The PC menu in the smallest windows the program allows (the game's 320 x 240 and its 16:9 width,
// 427 x 240): reached with the controller, every tab and the footer's buttons come into view inside
// the window, and drawn, nothing of any tab reaches past the window's edges.

#include "app/display_modes.h"
#include "pc_menu_fixture.h"
#include "pc_menu_picture.h"
#include "sdl_test_session.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

namespace {

using menu_test::MenuTest;

constexpr std::array<const char*, 5> kTabs{"Game", "Graphics", "Audio", "Controls", "Cheats"};

// SDL controller buttons and the left stick's downward half-axis, as the menu's gate maps them.
constexpr int kPadA = 0;
constexpr int kPadUp = 11;
constexpr int kPadDown = 12;
constexpr int kPadLeft = 13;
constexpr int kPadRight = 14;
constexpr int kStickDown = 24;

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

    // A control of the menu player's pad pressed for a frame and released for a frame.
    void press(int control) {
        set_control(0, control, 1.0f);
        ui.frame();
        set_control(0, control, 0.0f);
        ui.frame();
    }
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
    // The cursor's item lies whole inside the menu window, and inside the part it scrolls in.
    void expect_cursor_inside(const std::string& where) const {
        const ImRect item = cursor();
        const ImGuiWindow* nav_window = ImGui::GetCurrentContext()->NavWindow;
        EXPECT_TRUE(menu()->Rect().Contains(item))
            << where << ": item (" << item.Min.x << ", " << item.Min.y << ")-(" << item.Max.x << ", " << item.Max.y
            << ") in the menu (" << menu()->Rect().Max.x << ", " << menu()->Rect().Max.y << ")";
        EXPECT_TRUE(nav_window->Rect().Contains(item)) << where << " in " << nav_window->Name;
    }

    const app_test::SdlSession sdl;
};

TEST_P(TinyWindow, ThePadReachesEveryTabAndTheFootersButtonsInsideTheWindow) {
    connect(0, "Menu pad");
    open();
    for (const char* tab : kTabs) {
        SCOPED_TRACE(tab);
        for (int step = 0; step < 60 && !on_tab_bar(); ++step) {
            press(kPadUp);
        }
        ASSERT_TRUE(on_tab_bar()) << "d-pad up leads to the tab bar";
        for (int step = 0; step < 5 && nav_id() != tab_id(tab); ++step) {
            press(kPadRight);
        }
        for (int step = 0; step < 5 && nav_id() != tab_id(tab); ++step) {
            press(kPadLeft);
        }
        ASSERT_EQ(nav_id(), tab_id(tab));
        expect_cursor_inside("its tab");
        press(kPadA);
        ui.frame();
        ASSERT_EQ(selected_tab(), tab_id(tab));

        // Down through every control of the tab to the footer, on the stick every other step: each
        // item the cursor lands on is scrolled into view.
        const ImGuiID continue_id = menu_item({"Continue"});
        for (int step = 0; step < 80 && nav_id() != continue_id; ++step) {
            press(step % 2 == 0 ? kPadDown : kStickDown);
            ui.frame();
            expect_cursor_inside("step " + std::to_string(step));
        }
        ASSERT_EQ(nav_id(), continue_id) << "down leads to the footer";
        for (const char* button : {"Reset game", "Exit game"}) {
            press(kPadRight);
            ASSERT_EQ(nav_id(), menu_item({button}));
            expect_cursor_inside(button);
        }
        // Exit game and Reset game ask, with the cursor on Cancel; A on Cancel keeps the game.
        for (const char* popup : {"Exit game?", "Reset game?"}) {
            press(kPadA);
            ImGuiWindow* asking = ui.window(popup);
            ASSERT_NE(asking, nullptr) << popup;
            EXPECT_TRUE(
                ImRect(ImVec2(0.0f, 0.0f), ImVec2(GetParam().width, GetParam().height)).Contains(asking->Rect()))
                << popup;
            expect_cursor_inside(popup);
            press(kPadA);
            EXPECT_EQ(ui.window(popup), nullptr) << popup;
            press(kPadLeft);
        }
        EXPECT_FALSE(app::menu::take_exit_request());
        ASSERT_TRUE(app::menu::is_open());
    }
    press(kPadLeft);
    ASSERT_EQ(nav_id(), menu_item({"Continue"}));
    press(kPadA);
    EXPECT_FALSE(app::menu::is_open()) << "Continue closes the menu";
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
            ImGui::SetScrollY(body(), bottom ? body()->ScrollMax.y : 0.0f);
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

INSTANTIATE_TEST_SUITE_P(Sizes, TinyWindow,
                         ::testing::Values(TinyWindowCase{"TheGamesOwn", 320.0f, 240.0f},
                                           TinyWindowCase{"Wide", 427.0f, 240.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
