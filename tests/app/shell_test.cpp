// The shell's window and per-frame callbacks under the dummy video driver.
#include "app/shell.h"
#include "app/pc_settings.h"
#include "app_test_files.h"
#include "runtime/runtime.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("VELM_ALLOW_HEADLESS_VIDEO", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        runtime::set_program_folder(folder.path());
        app::configure_shell(config);
    }
    void TearDown() override { app::shut_down_shell(); }

    app_test::TempFolder folder;
    runtime::RuntimeConfiguration config;
};

TEST_F(Shell, TheWindowHasTheConfiguredSizeAndAQuitEventRequestsTheExit) {
    app::PcSettings settings = app::get_pc_settings();
    settings.display_width = 800;
    settings.display_height = 600;
    app::pc_settings_apply(settings);
    const auto handle = config.graphics.create_window(nullptr);
    ASSERT_TRUE(handle.exists());
    auto* window = static_cast<SDL_Window*>(handle.window);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Velmarch-3 test build");

    config.graphics.per_frame_update(nullptr);
    EXPECT_FALSE(runtime::exit_requested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    config.graphics.per_frame_update(nullptr);
    EXPECT_TRUE(runtime::exit_requested());
}

TEST_F(Shell, AnAudioDriverThatCannotStartEndsWithCode87UnlessAudioIsOff) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_EXIT(config.graphics.create_window(nullptr), ::testing::ExitedWithCode(87), "");
    setenv("VELM_NO_AUDIO", "", 1);
    app::configure_shell(config);
    EXPECT_TRUE(config.graphics.create_window(nullptr).exists());
}

TEST_F(Shell, TheInputGroupAnswersForPlayerOneBeforeAnyPass) {
    std::uint16_t buttons = 1;
    float x = 1.0f;
    float y = 1.0f;
    EXPECT_EQ(config.input.device_info(0), 1u);
    EXPECT_TRUE(config.input.get_input(0, &buttons, &x, &y));
    EXPECT_EQ(buttons, 0);
    EXPECT_EQ(x, 0.0f);
    EXPECT_FALSE(config.input.get_input(1, &buttons, &x, &y));
}

TEST_F(Shell, TheRendererContextTakesTasksAndPresentsNothing) {
    auto context = config.renderer.create_render_context(nullptr, {}, false);
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(context->is_valid());
    EXPECT_EQ(context->get_setup_result(), osemu::renderer::SetupResult::Success);
    context->process_task(osemu::OSTask{});
    context->present_vi_screen(false);
    context->on_game_reset();
    context->shut_down();
}

}  // namespace
