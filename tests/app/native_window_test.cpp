// The native window the shell hands the renderer beside its SDL window, on a real X display (the
// caller's, or a private Xvfb). On Windows the same lookup gives the HWND the Direct3D 12 swap
// chain presents to.
#include "app/pc_settings.h"
#include "app/shell.h"
#include "app_test_files.h"
#include "runtime/runtime.h"
#include "test_support/scoped_environment.h"
#include "x11_window_geometry.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

namespace {

class ShellNativeWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment_.set("SDL_VIDEODRIVER", "x11");
        environment_.set("SDL_AUDIODRIVER", "dummy");
        if (SDL_VideoInit("x11") != 0) {
            GTEST_SKIP() << "no display: " << SDL_GetError();
        }
        SDL_VideoQuit();
        runtime::set_program_folder(folder_.path());
        app::configure_shell(config_);
        configured_ = true;
    }

    void TearDown() override {
        if (configured_) {
            app::shut_down_shell();
        }
    }

    test_support::ScopedEnvironment environment_;
    app_test::TempFolder folder_;
    runtime::RuntimeConfiguration config_;
    bool configured_ = false;
};

// The X server, asked over a connection of the test's own, knows the handed-over number as a
// window of the size the settings gave the shell's window.
TEST_F(ShellNativeWindowTest, TheWindowHandedToTheRendererCarriesTheX11WindowUnderIt) {
    app::PcSettings settings = app::get_pc_settings();
    settings.display_width = 812;
    settings.display_height = 604;
    app::pc_settings_apply(settings);
    const auto handle = config_.graphics.create_window(nullptr);
    ASSERT_NE(handle.window, nullptr);
    ASSERT_NE(handle.native_window, nullptr);
    const auto geometry = app_test::x11_window_geometry(handle.native_window);
    ASSERT_TRUE(geometry.has_value());
    EXPECT_EQ(geometry->width, 812u);
    EXPECT_EQ(geometry->height, 604u);
}

}  // namespace
