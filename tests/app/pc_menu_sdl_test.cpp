// The menu as the program drives it: the renderer's inspector with its SDL back end on a window,
// real SDL key events handed to it as the window's event filter does, the same keys seen by the
// menu's input gate, and the interface frame built by the inspector's pass. What only the back end
// does (it reports Return to ImGui by itself) shows only here.
#include "pc_menu_fixture.h"
#include "prism/inspector/inspector.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

namespace {

using menu_test::item_id;
using menu_test::kReturn;

constexpr int kRight = 79;

class MenuThroughSdl : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window_ = SDL_CreateWindow("menu", 0, 0, 1280, 720, 0);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        inspector_ = std::make_unique<Prism::Inspector>(nullptr, nullptr, Prism::Inspector::kVulkan, window_);
        menu_test::reset_menu_state();
        app::pc_settings_load(folder_.path());
        input_.focus = true;
        app::menu::set_open(true);
        frames(3);
    }

    void TearDown() override {
        app::pc_settings_flush();
        inspector_.reset();
        if (window_ != nullptr) {
            SDL_DestroyWindow(window_);
        }
        SDL_Quit();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            inspector_->newFrame(app::menu::feed_navigation);
            app::menu::draw();
            inspector_->endFrame();
        }
    }

    // A key goes down or up: the window's event reaches the back end, the next poll the gate.
    void key(int scancode, bool down) {
        SDL_Event event{};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.windowID = SDL_GetWindowID(window_);
        event.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
        event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
        inspector_->handleSdlEvent(event);
        input_.keys[scancode] = down ? 1 : 0;
        menu_test::feed(input_);
    }
    void press(int scancode) {
        key(scancode, true);
        frames(1);
        key(scancode, false);
        frames(2);
    }

    ImGuiWindow* menu() const { return ImGui::FindWindowByName("##VelmPcMenu"); }
    ImGuiWindow* body() const { return menu_test::menu_body(menu()); }
    ImGuiID tab_item(const char* tab, const char* label) const {
        return item_id(body()->ID, {"##VelmPcMenuTabs", tab, label});
    }
    void put_cursor_on(ImGuiID id, ImGuiWindow* window) {
        ImGui::FocusWindow(window);
        ImGui::SetFocusID(id, window);
        GImGui->NavDisableHighlight = false;
        GImGui->NavInitRequest = false;
        frames(1);
    }
    void show_tab(const char* tab) {
        put_cursor_on(item_id(body()->ID, {"##VelmPcMenuTabs", tab}), body());
        press(kReturn);
    }

    app_test::TempFolder folder_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Prism::Inspector> inspector_;
    app::InputSnapshot input_;
};

TEST_F(MenuThroughSdl, ReturnOnASliderStartsNoTextEntry) {
    show_tab("Audio");
    const ImGuiID volume = tab_item("Audio", "Master volume");
    put_cursor_on(volume, body());
    key(kReturn, true);
    frames(1);
    EXPECT_FALSE(ImGui::TempInputIsActive(volume)) << "Return opened the slider's text entry";
    key(kReturn, false);
    frames(2);
    EXPECT_FALSE(ImGui::TempInputIsActive(volume));
    press(kRight);
    app::pc_settings_flush();
    EXPECT_EQ(app::get_pc_settings().volume, 100) << "at its end already";
}

TEST_F(MenuThroughSdl, ReturnPressesButtonsAndTogglesBoxes) {
    show_tab("Game");
    put_cursor_on(tab_item("Game", "Show FPS counter"), body());
    press(kReturn);
    EXPECT_TRUE(app::get_pc_settings().show_fps);
    put_cursor_on(item_id(menu()->ID, {"Continue"}), menu());
    press(kReturn);
    EXPECT_FALSE(app::menu::is_open());
}

TEST_F(MenuThroughSdl, TheArrowsStepASliderWithRealKeys) {
    show_tab("Graphics");
    const ImGuiID distance = tab_item("Graphics", "Object / NPC draw distance");
    put_cursor_on(distance, body());
    const float before = app::get_pc_settings().draw_distance;
    press(80);
    EXPECT_EQ(app::get_pc_settings().draw_distance, before - 0.5f);
    EXPECT_EQ(GImGui->NavId, distance);
}

}  // namespace
