// The messages that end the program, through program entry on a synthetic image on the X display,
// with no helper program for SDL's box on the path, each from the thread that meets it: the player
// sees why in a window of the program's own that fits the screen and holds the whole message, and
// the program ends with its status once the window is closed. With VELM_TEST_PICTURES naming a
// folder, each window's picture is written there as a PNG to be looked at.
#include "app/audio_output.h"
#include "app/cartridge_image.h"
#include "app/program_entry.h"
#include "app_test_files.h"
#include "game_on_its_thread.h"
#include "message_window.h"
#include "osemu/errors.h"
#include "startup_report.h"
#include "test_support/scoped_environment.h"
#include "x11_window_geometry.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include <signal.h>
#include <unistd.h>

namespace {

using ::testing::ExitedWithCode;

void no_game_code(std::uint8_t*, guest_context*) {}
// The game's thread meets a fatal error at once.
void fail(std::uint8_t*, guest_context*) { osemu::report_error("test failure at 0x8004F2A0"); }

const std::string kFatalReportHint =
    std::string("\n\nThe report is also in ") + osemu::kFatalLogName + ", next to the program.";

// What the player is to see: the window's title and its text.
struct Message {
    std::string title;
    std::string text;
};

void write_picture(const std::string& name, const app_test::X11WindowPicture& picture) {
    const char* folder = std::getenv("VELM_TEST_PICTURES");
    if (folder == nullptr) {
        return;
    }
    std::vector<unsigned char> rgb;
    for (const std::uint32_t pixel : picture.pixels) {
        rgb.insert(rgb.end(), {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                               static_cast<unsigned char>(pixel)});
    }
    const std::string file = std::string(folder) + "/" + name + ".png";
    stbi_write_png(file.c_str(), picture.width, picture.height, 3, rgb.data(), picture.width * 3);
}

// Why the window the player sees is not the message, laid out for the screen and drawn whole;
// empty when it is.
std::string picture_problem(const app_test::X11WindowPicture& picture, const Message& message) {
    if (picture.x < 0 || picture.y < 0 || picture.x + picture.width > picture.screen_width ||
        picture.y + picture.height > picture.screen_height) {
        return "the window reaches past the screen";
    }
    const app::MessageLayout layout = app::message_layout(message.title.c_str(), message.text.c_str(),
                                                          {0, 0, picture.screen_width, picture.screen_height}, 1.0f);
    if (picture.width != layout.width || picture.height != layout.height) {
        return "the window is " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
               ", not the message's " + std::to_string(layout.width) + "x" + std::to_string(layout.height);
    }
    SDL_Surface* expected =
        SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32, SDL_PIXELFORMAT_RGB888);
    const int needed = app::draw_message(expected, message.title.c_str(), message.text.c_str(), layout.text_size);
    std::string problem;
    if (needed > picture.height) {
        problem = "the message needs " + std::to_string(needed) + " rows";
    }
    for (int y = 0; y < picture.height && problem.empty(); ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(expected->pixels) + y * expected->pitch);
        for (int x = 0; x < picture.width; ++x) {
            if ((row[x] & 0xFFFFFF) != picture.pixels[static_cast<std::size_t>(y * picture.width + x)]) {
                problem = "the picture differs at " + std::to_string(x) + "," + std::to_string(y);
                break;
            }
        }
    }
    SDL_FreeSurface(expected);
    return problem;
}

class MessageWindowOfTheProgram : public ::testing::Test {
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
    // it a moment and presses Return in it. What the player saw goes to standard error; a window
    // that is not the message, or none, ends the program with SIGKILL after saying why.
    //
    // The player is a process of its own, forked while the program's process has no other thread:
    // SDL's box forks the program to open its display, and a player thread inside Xlib at that
    // moment left the fork holding Xlib's lock forever (and, keeping the test's output open, the
    // whole run with it).
    [[noreturn]] void run_until_the_player_closes(const app::GameCode& game, const Message& message) {
        const pid_t program = getpid();
        if (fork() == 0) {
            const auto give_up = [program](const char* why) {
                std::fprintf(stderr, "%s\n", why);
                kill(program, SIGKILL);
                _exit(0);
            };
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!app_test::x11_shows_window_named(message.title.c_str())) {
                if (std::chrono::steady_clock::now() > deadline || getppid() != program) {
                    give_up("the message's window never showed");
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            const auto picture = app_test::x11_window_picture(message.title.c_str());
            const std::string problem = picture ? picture_problem(*picture, message) : "no picture of the window";
            if (picture) {
                write_picture(::testing::UnitTest::GetInstance()->current_test_info()->name(), *picture);
            }
            if (!problem.empty()) {
                give_up(problem.c_str());
            }
            std::fputs("the player saw the message\n", stderr);
            if (!app_test::x11_press_return_in_window_named(message.title.c_str())) {
                give_up("the message's window went before the player pressed Return");
            }
            _exit(0);
        }
        std::_Exit(app::run_program(1, {[this] { return folder.path(); }, app::cartridge_hash(image)}, game));
    }

    test_support::ScopedEnvironment environment;
    app_test::TempFolder folder;
    std::vector<std::uint8_t> image = app_test::synthetic_image(5, "TIBBELO3");
};

// On the main thread, before anything else starts.
TEST_F(MessageWindowOfTheProgram, NoSupportedImageIsShownAndEndsWithCode2) {
    std::filesystem::remove(folder / "tibbelo.z64");
    EXPECT_EXIT(run_until_the_player_closes({{nullptr, 0, 0}, no_game_code, no_game_code},
                                            {app::kRomNotFoundTitle, app::kRomNotFoundText}),
                ExitedWithCode(app::kExitRefused), "the player saw the message\n$");
}

// The Game Start Thread opens the audio device, which cannot be opened here.
TEST_F(MessageWindowOfTheProgram, TheAudioDeviceFailingOnTheGameStartThreadIsShownAndEndsWithCode87) {
    const std::filesystem::path sound = folder / "no-such-folder" / "sound.raw";
    environment.set("SDL_AUDIODRIVER", "disk");
    environment.set("SDL_DISKAUDIOFILE", sound.string());
    const std::string reason =
        "Velmarch-3: audio output failed: the audio device cannot be opened: Couldn't open " + sound.string();
    EXPECT_EXIT(run_until_the_player_closes({{nullptr, 0, 0}, no_game_code, no_game_code},
                                            {app::kFatalTitle, reason + kFatalReportHint}),
                ExitedWithCode(app::kExitAudioFailure), "audio output failed: .*the player saw the message\n$");
}

TEST_F(MessageWindowOfTheProgram, AFatalErrorOnTheGamesThreadIsShownAndEndsWithCode80) {
    EXPECT_EXIT(run_until_the_player_closes(app_test::game_with_one_thread(fail),
                                            {app::kFatalTitle, "test failure at 0x8004F2A0" + kFatalReportHint}),
                ExitedWithCode(app::kExitFatalError), "test failure at 0x8004F2A0\n.*the player saw the message\n$");
}

}  // namespace
