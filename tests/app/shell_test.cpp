// The shell's window and per-frame callbacks under the dummy video driver.
#include "app/shell.h"
#include "app/pc_settings.h"
#include "app_test_files.h"
#include "game_graphics_task.h"
#include "native/frame_bank_registry.h"
#include "native/presentation_producer.h"
#include "osemu/os_records.h"
#include "prism/queues/present_queue.h"
#include "runtime/runtime.h"
#include "test_support/guest_ram.h"
#include "test_support/scoped_environment.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        environment.set("SDL_VIDEODRIVER", "dummy");
        environment.set("VELM_ALLOW_HEADLESS_VIDEO", "1");
        environment.set("SDL_AUDIODRIVER", "dummy");
        runtime::set_program_folder(folder.path());
        app::configure_shell(config);
    }
    void TearDown() override { app::shut_down_shell(); }

    test_support::ScopedEnvironment environment;
    app_test::TempFolder folder;
    runtime::RuntimeConfiguration config;
    test_support::GuestRam ram;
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
    EXPECT_STREQ(SDL_GetWindowTitle(window), "Velmarch-3");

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
    environment.set("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_EXIT(config.graphics.create_window(nullptr), ::testing::ExitedWithCode(87), "");
    environment.set("VELM_NO_AUDIO", "");
    app::configure_shell(config);
    EXPECT_TRUE(config.graphics.create_window(nullptr).exists());
}

TEST_F(Shell, TheRenderersPresentRateIsTheNativeTargetRateUntilTheShellShutsDown) {
    EXPECT_EQ(Prism::getExternalFrameRateCallback(), &velm::native_session::native_presentation_target_rate);
    app::shut_down_shell();
    EXPECT_EQ(Prism::getExternalFrameRateCallback(), nullptr);
    app::configure_shell(config);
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

// The renderer context on the machine's Vulkan driver, with a window of its own that shows
// nothing under the dummy driver: it takes the game's graphics task only, and raw RDP lists only
// inside the game's 8 MiB; anything else ends the process with 84.
osemu::OSTask graphics_task() { return app_test::game_graphics_task(); }

osemu::OSTask raw_list(std::uint32_t start, std::uint32_t size) {
    osemu::OSTask task{};
    std::memcpy(&task.type, "RAWD", 4);
    task.data_ptr = start;
    task.data_size = size;
    return task;
}

TEST_F(Shell, TheRendererContextTakesRawListsInsideTheGamesMemory) {
    auto context = config.renderer.create_render_context(ram.rdram(), {}, false);
    ASSERT_NE(context, nullptr);
    EXPECT_TRUE(context->is_valid());
    EXPECT_EQ(context->get_setup_result(), osemu::renderer::SetupResult::Success);
    EXPECT_EQ(context->get_graphics_api(), osemu::renderer::GraphicsApi::Vulkan);
    context->process_task(raw_list(0x7FFFF8, 8));  // ends exactly at 8 MiB
    context->present_vi_screen(false);
    context->on_game_reset();
    context->shut_down();
}

TEST_F(Shell, TheRendererContextEndsTheProcessOnATaskItCannotTake) {
    osemu::OSTask other_microcode = graphics_task();
    other_microcode.ucode = 0x80063600;
    osemu::OSTask small_data = graphics_task();
    small_data.ucode_data_size = 0x400;
    osemu::OSTask misaligned_list = graphics_task();
    misaligned_list.data_ptr += 4;
    osemu::OSTask empty_list = graphics_task();
    empty_list.data_size = 0;
    osemu::OSTask audio = graphics_task();
    audio.type = osemu::kTaskTypeAudio;
    const struct {
        const char* name;
        osemu::OSTask task;
    } cases[] = {
        {"another microcode", other_microcode},
        {"another data size", small_data},
        {"a misaligned list", misaligned_list},
        {"an empty list", empty_list},
        // The game's microcode is not in guest RAM, so it is not recognised.
        {"an unrecognised microcode", graphics_task()},
        {"an audio task", audio},
        {"a raw list past 8 MiB", raw_list(0x7FFFF8, 16)},
        {"a raw list starting past 8 MiB", raw_list(0x800000, 8)},
        {"a misaligned raw list", raw_list(0x1004, 8)},
        {"a raw list of a misaligned size", raw_list(0x1000, 12)},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                auto context = config.renderer.create_render_context(ram.rdram(), {}, false);
                velm::native_session::native_light_snapshot_publish(ram.rdram(), 0x8010E310);
                context->process_task(c.task);
                std::_Exit(0);
            },
            ::testing::ExitedWithCode(84), "the renderer cannot go on")
            << c.name;
    }
}

}  // namespace
