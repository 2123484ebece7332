// The program as a user meets it: the executable started from its own folder, and program entry
// run in a child process on a synthetic image with its own hash.
#include "app/cartridge_image.h"
#include "app/pc_settings.h"
#include "app/program_entry.h"
#include "app_test_files.h"
#include "osemu/errors.h"
#include "runtime/runtime.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace {

using app_test::TempFolder;
using ::testing::ExitedWithCode;

// The synthetic image carries no game: program entry runs a stand-in whose entry starts nothing,
// so the Game Start Thread waits for the window to close.
void no_game_code(std::uint8_t*, guest_context*) {}
const app::GameCode kNoGame{{nullptr, 0, 0}, no_game_code, no_game_code};

struct ProcessResult {
    int exit_code = -1;
    std::string error_output;
};

// Runs a copy of the program that lives in `folder`, without a display, with `arguments`.
ProcessResult run_copy(const TempFolder& folder, const std::vector<std::string>& arguments) {
    const auto program = folder / "velmarch3";
    std::filesystem::copy_file(VELM_PROGRAM_PATH, program, std::filesystem::copy_options::overwrite_existing);
    const auto error_file = folder.path().parent_path() / (folder.path().filename().string() + ".stderr");

    std::vector<std::string> env_text;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            entry.rfind("SDL_VIDEODRIVER=", 0) != 0) {
            env_text.push_back(entry);
        }
    }
    env_text.push_back("SDL_VIDEODRIVER=dummy");
    env_text.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> env;
    for (auto& entry : env_text) {
        env.push_back(entry.data());
    }
    env.push_back(nullptr);
    std::vector<std::string> args_text{program.string()};
    args_text.insert(args_text.end(), arguments.begin(), arguments.end());
    std::vector<char*> args;
    for (auto& arg : args_text) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    ProcessResult result;
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), env.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    result.error_output = app_test::read_text(error_file);
    std::filesystem::remove(error_file);
    return result;
}

TEST(ProgramRun, AnyArgumentEndsWithCode2BeforeTheImageIsLookedFor) {
    TempFolder folder;
    const ProcessResult result = run_copy(folder, {"--help"});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.error_output, "");
}

TEST(ProgramRun, WithoutTheSupportedImageTheUserIsToldWhyAndItEndsWithCode2) {
    TempFolder folder;
    app_test::write_file(folder / "game.z64", app_test::synthetic_image(9));
    const ProcessResult result = run_copy(folder, {});
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_EQ(result.error_output, std::string(app::kRomNotFoundTitle) + "\n" + app::kRomNotFoundText + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder / app::kPcSettingsFileName));
}

// Program entry on a synthetic image, in a child process: entry silences the standard streams
// and the runtime is process-wide.
class ProgramEntry : public ::testing::Test {
protected:
    void SetUp() override {
        ::testing::FLAGS_gtest_death_test_style = "threadsafe";
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        app_test::write_file(folder / "tibbelo.z64", image);
    }
    int run() {
        return app::run_program(1, {[this] { return folder.path(); }, app::cartridge_hash(image)}, kNoGame);
    }
    // Runs entry while `once_started` acts on the running game from another thread.
    template <typename Action>
    [[noreturn]] void run_and(Action once_started) {
        std::thread helper([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!runtime::is_game_started()) {
                if (std::chrono::steady_clock::now() > deadline) {
                    std::_Exit(100);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            once_started();
        });
        const int code = run();
        helper.join();
        std::_Exit(code != 0 || settings_files_written() ? code : 101);
    }
    // The shell loaded the settings and wrote both files into the program folder.
    bool settings_files_written() const {
        return std::filesystem::exists(folder / app::kPcSettingsFileName) &&
               std::filesystem::exists(folder / app::kInputSettingsFileName);
    }

    TempFolder folder;
    std::vector<std::uint8_t> image = app_test::synthetic_image(5, "TIBBELO3");
};

TEST_F(ProgramEntry, TheGameStartsAndClosingTheWindowEndsWithCode0) {
    EXPECT_EXIT(run_and([] {
                    SDL_Event quit{};
                    quit.type = SDL_QUIT;
                    SDL_PushEvent(&quit);
                }),
                ExitedWithCode(0), "");
}

TEST_F(ProgramEntry, AFatalRuntimeErrorEndsWithCode80) {
    EXPECT_EXIT(run_and([] { osemu::report_error("test failure"); }), ExitedWithCode(80), "");
}

TEST_F(ProgramEntry, CaptureGraphicsRefusesWithCode2) {
    setenv("VELM_CAPTURE_GRAPHICS", "", 1);
    EXPECT_EXIT(std::_Exit(run() == 2 && !settings_files_written() ? 2 : 101), ExitedWithCode(2), "");
}

TEST_F(ProgramEntry, AWindowThatCannotBeCreatedEndsWithCode84) {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    EXPECT_EXIT(std::_Exit(run()), ExitedWithCode(84), "");
}

TEST(LocalizationFolder, TheProgramFolderWinsOnlyWhenItHoldsTheLanguageList) {
    TempFolder folder;
    char* base = SDL_GetBasePath();
    ASSERT_NE(base, nullptr);
    const std::filesystem::path sdl_assets = std::filesystem::path(base) / "assets" / "localization";
    SDL_free(base);
    EXPECT_EQ(app::localization_folder(folder.path()), sdl_assets);
    std::filesystem::create_directories(folder / "assets" / "localization");
    EXPECT_EQ(app::localization_folder(folder.path()), sdl_assets);
    app_test::write_text(folder / "assets" / "localization" / "languages.json", "{}");
    EXPECT_EQ(app::localization_folder(folder.path()), folder / "assets" / "localization");
}

}  // namespace
