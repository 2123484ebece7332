// The window on a real X display (the caller's, or a private Xvfb): enumeration through SDL and the
// window's mode following the settings. Skipped where no display can be had.
#include "app/display_modes.h"
#include "app/pc_settings.h"
#include "app/window_icon.h"
#include "app_test_files.h"
#include "test_support/scoped_environment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using app_test::TempFolder;

class WindowModeTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment_.set("SDL_VIDEODRIVER", "x11");
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            GTEST_SKIP() << "no display: " << SDL_GetError();
        }
        started_ = true;
    }

    void TearDown() override {
        if (window_ != nullptr) {
            forget_the_applied_mode();
            SDL_DestroyWindow(window_);
        }
        if (started_) {
            SDL_Quit();
        }
    }

    // The window mode last applied is remembered for the life of the process, which has one
    // window; each case opens a window of its own. A case that ended on the settings the next one
    // starts with would leave that one's new window unchanged, so the closing window is given a
    // size no case asks for.
    void forget_the_applied_mode() {
        app::PcSettings unasked = app::get_pc_settings();
        unasked.fullscreen = false;
        unasked.display_width = 321;
        unasked.display_height = 241;
        app::pc_settings_apply(unasked);
        app::display_enumerate();
        app::display_update(window_);
        app::pc_settings_flush();
    }

    void load_settings(const nlohmann::json& graphics = nlohmann::json::object()) {
        app_test::write_text(folder_ / app::kPcSettingsFileName, nlohmann::json{{"graphics", graphics}}.dump());
        app::pc_settings_load(folder_.path());
    }

    SDL_Window* open_window() {
        window_ = SDL_CreateWindow("window mode test", 0, 0, 640, 480, SDL_WINDOW_RESIZABLE);
        EXPECT_NE(window_, nullptr) << SDL_GetError();
        return window_;
    }

    bool fullscreen() const {
        return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    }

    std::pair<int, int> size() const {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return {w, h};
    }

    // The size SDL reports once the server's answers to the requests have come in (a loaded
    // server can take a while; the wait is bounded).
    std::pair<int, int> size_reached(std::pair<int, int> expected) const {
        for (int i = 0; i < 200 && size() != expected; ++i) {
            SDL_PumpEvents();
            SDL_Delay(10);
        }
        return size();
    }

    std::pair<int, int> position() const {
        int x = 0;
        int y = 0;
        SDL_GetWindowPosition(window_, &x, &y);
        return {x, y};
    }

    // The X server answers requests in its own time; what SDL reports is settled once the events
    // the requests caused have come in.
    static void settle() {
        for (int i = 0; i < 20; ++i) {
            SDL_PumpEvents();
            SDL_Delay(10);
        }
    }

    void update() {
        app::display_update(window_);
        settle();
    }

    void apply(const app::PcSettings& changed) {
        app::pc_settings_apply(changed);
        update();
    }

    test_support::ScopedEnvironment environment_;
    TempFolder folder_;
    SDL_Window* window_ = nullptr;
    bool started_ = false;
};

TEST_F(WindowModeTest, EnumerationListsEveryDisplayWithItsModes) {
    load_settings();
    app::display_enumerate();
    const auto displays = app::monitor_list_copy();
    ASSERT_EQ(static_cast<int>(displays.size()), SDL_GetNumVideoDisplays());
    ASSERT_FALSE(displays.empty());
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    const app::DisplayInfo& first = displays.front();
    EXPECT_EQ(first.name.rfind("1: ", 0), 0u) << first.name;
    EXPECT_EQ(first.desktop_mode, (app::DisplayModeInfo{desktop.w, desktop.h, desktop.refresh_rate}));
    EXPECT_NE(std::find(first.modes.begin(), first.modes.end(), first.desktop_mode), first.modes.end());
    EXPECT_TRUE(std::is_sorted(first.modes.begin(), first.modes.end()));
    EXPECT_EQ(std::adjacent_find(first.modes.begin(), first.modes.end()), first.modes.end());
}

TEST_F(WindowModeTest, ADisplayIndexPastTheLastDisplayIsStoredBackInRange) {
    load_settings({{"display_index", 1024}});
    app::display_enumerate();
    const int last = SDL_GetNumVideoDisplays() - 1;
    EXPECT_EQ(app::get_pc_settings().display_index, last);
    app::pc_settings_flush();
    const auto file = nlohmann::json::parse(app_test::read_text(folder_ / app::kPcSettingsFileName));
    EXPECT_EQ(file["graphics"]["display_index"], last);
}

TEST_F(WindowModeTest, FullscreenIsSwitchedOnAndOffFromTheSettings) {
    load_settings({{"display_width", 800}, {"display_height", 600}});
    open_window();
    app::display_enumerate();
    update();
    EXPECT_FALSE(fullscreen());
    EXPECT_EQ(size_reached({800, 600}), std::make_pair(800, 600));

    app::pc_settings_set_fullscreen(true);
    update();
    EXPECT_TRUE(fullscreen());

    app::pc_settings_set_fullscreen(false);
    update();
    EXPECT_FALSE(fullscreen());
    EXPECT_EQ(size_reached({800, 600}), std::make_pair(800, 600));
    EXPECT_FALSE(app::get_pc_settings().fullscreen);
}

TEST_F(WindowModeTest, AWindowIsNeverSmallerThanTheConsolesPicture) {
    load_settings();
    open_window();
    app::PcSettings tiny = app::get_pc_settings();
    tiny.display_width = 100;
    tiny.display_height = 100;
    EXPECT_TRUE(app::display_apply_window_mode(window_, tiny));
    settle();
    EXPECT_EQ(size_reached({320, 240}), std::make_pair(320, 240));
}

TEST_F(WindowModeTest, OnlyAChangeOfTheWindowsOwnSettingsIsApplied) {
    load_settings({{"display_width", 800}, {"display_height", 600}});
    open_window();
    app::display_enumerate();
    update();
    SDL_SetWindowPosition(window_, 5, 7);
    settle();

    app::PcSettings changed = app::get_pc_settings();
    changed.display_refresh_rate = 144;
    changed.volume = 40;
    apply(changed);
    // An apply would have centred the window again.
    EXPECT_EQ(position(), std::make_pair(5, 7));

    changed.display_width = 1024;
    changed.display_height = 768;
    apply(changed);
    EXPECT_EQ(size_reached({1024, 768}), std::make_pair(1024, 768));
}

TEST_F(WindowModeTest, ADisplayChangeReplacesAFullscreenWindowButLeavesAWindowWhereItIs) {
    load_settings();
    open_window();
    app::display_enumerate();
    update();
    SDL_SetWindowPosition(window_, 5, 7);
    settle();
    app::display_request_refresh();
    update();
    EXPECT_EQ(position(), std::make_pair(5, 7));

    app::pc_settings_set_fullscreen(true);
    update();
    ASSERT_TRUE(fullscreen());
    // Something else took the window out of fullscreen; only a display event puts it back.
    SDL_SetWindowFullscreen(window_, 0);
    settle();
    update();
    EXPECT_FALSE(fullscreen());
    app::display_request_refresh();
    update();
    EXPECT_TRUE(fullscreen());
}

TEST_F(WindowModeTest, AWindowTheUserResizedKeepsThatSizeWhereItIsAndInTheFile) {
    load_settings({{"display_width", 800}, {"display_height", 600}});
    open_window();
    app::display_enumerate();
    update();
    SDL_SetWindowPosition(window_, 5, 7);
    SDL_SetWindowSize(window_, 900, 500);
    settle();
    app::display_note_window_resized(window_, 900, 500);
    update();
    EXPECT_EQ(position(), std::make_pair(5, 7));
    EXPECT_EQ(size(), std::make_pair(900, 500));
    app::pc_settings_flush();
    const auto graphics = nlohmann::json::parse(app_test::read_text(folder_ / app::kPcSettingsFileName))["graphics"];
    EXPECT_EQ(graphics["display_width"], 900);
    EXPECT_EQ(graphics["display_height"], 500);

    // The desktop's size a fullscreen window has is not a windowed size.
    app::pc_settings_set_fullscreen(true);
    update();
    ASSERT_TRUE(fullscreen());
    app::display_note_window_resized(window_, 320, 240);
    EXPECT_EQ(app::get_pc_settings().display_width, 900);
    EXPECT_EQ(app::get_pc_settings().display_height, 500);
}

TEST_F(WindowModeTest, TheIconIsSetWithoutComplaint) {
    load_settings();
    open_window();
    testing::internal::CaptureStderr();
    app::set_window_icon(window_);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
