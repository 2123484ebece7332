// A fatal end on a thread other than the main one, through program entry on a synthetic image on
// the X display, with no helper program for SDL's box on the path: the player sees why in a window
// before the program ends, and the program ends with its status once the window is closed.
#include "app/audio_output.h"
#include "app/cartridge_image.h"
#include "app/program_entry.h"
#include "app_test_files.h"
#include "osemu/errors.h"
#include "startup_report.h"
#include "test_support/scoped_environment.h"
#include "x11_window_geometry.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

using ::testing::ExitedWithCode;

void no_game_code(std::uint8_t*, guest_context*) {}
// The game's entry runs on the game's own thread; here it meets a fatal error at once.
void failing_game_code(std::uint8_t*, guest_context*) { osemu::report_error("test failure at 0x8004F2A0"); }

class FatalEndWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_getenv("DISPLAY") == nullptr) {
            GTEST_SKIP() << "no X display";
        }
        ::testing::FLAGS_gtest_death_test_style = "threadsafe";
        environment.unset("WAYLAND_DISPLAY");
        environment.unset("SDL_VIDEODRIVER");
        environment.set("SDL_AUDIODRIVER", "dummy");
        // No zenity or kdialog to be found: SDL's own box is all that is left to it.
        environment.set("PATH", (folder / "no-programs").string());
        app_test::write_file(folder / "tibbelo.z64", image);
    }
    // Runs program entry while a player waits for the message's window on the X server, looks at
    // it a moment and presses a key. What the player saw goes to standard error.
    [[noreturn]] void run_until_the_player_closes_the_message(const app::GameCode& game) {
        std::thread player([] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!app_test::x11_shows_window_named(app::kFatalTitle)) {
                if (std::chrono::steady_clock::now() > deadline) {
                    std::_Exit(105);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            std::fputs("the player saw the message\n", stderr);
            SDL_Event key{};
            key.type = SDL_KEYDOWN;
            key.key.state = SDL_PRESSED;
            key.key.keysym.scancode = SDL_SCANCODE_RETURN;
            SDL_PushEvent(&key);
        });
        player.detach();
        app::run_program(1, {[this] { return folder.path(); }, app::cartridge_hash(image)}, game);
        std::_Exit(101);  // a fatal end never comes back
    }

    test_support::ScopedEnvironment environment;
    app_test::TempFolder folder;
    std::vector<std::uint8_t> image = app_test::synthetic_image(5, "TIBBELO3");
};

// The Game Start Thread opens the audio device, which cannot be opened here.
TEST_F(FatalEndWindow, TheAudioDeviceFailingOnTheGameStartThreadIsShownAndEndsWithCode87) {
    environment.set("SDL_AUDIODRIVER", "disk");
    environment.set("SDL_DISKAUDIOFILE", (folder / "no-such-folder" / "sound.raw").string());
    EXPECT_EXIT(run_until_the_player_closes_the_message({{nullptr, 0, 0}, no_game_code, no_game_code}),
                ExitedWithCode(app::kExitAudioFailure),
                "audio output failed: the audio device cannot be opened.*the player saw the message\n$");
}

TEST_F(FatalEndWindow, AFatalErrorOnTheGamesThreadIsShownAndEndsWithCode80) {
    EXPECT_EXIT(run_until_the_player_closes_the_message({{nullptr, 0, 0}, failing_game_code, no_game_code}),
                ExitedWithCode(app::kExitFatalError), "test failure at 0x8004F2A0\n.*the player saw the message\n$");
}

}  // namespace
