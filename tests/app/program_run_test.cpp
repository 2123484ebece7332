// The program as a user meets it: the executable started from its own folder, and program entry
// run in a child process on a synthetic image with its own hash.
#include "app/audio_output.h"
#include "app/cartridge_image.h"
#include "app/pc_settings.h"
#include "app/program_entry.h"
#include "app_test_files.h"
#include "game_on_its_thread.h"
#include "osemu/errors.h"
#include "pc_menu_state.h"
#include "platform/folder_lock.h"
#include "runtime/runtime.h"
#include "test_support/scoped_environment.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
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
// The game's thread writes where no memory is.
void crash(std::uint8_t*, guest_context*) {
    volatile std::uintptr_t nowhere = 0x10;
    *reinterpret_cast<volatile int*>(nowhere) = 1;
}

void close_the_window() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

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
    const auto other = app_test::synthetic_image(9);
    app_test::write_file(folder / "game.z64", other);
    std::filesystem::create_directory(folder / "saves.z64");
    const ProcessResult result = run_copy(folder, {});
    EXPECT_EQ(result.exit_code, 2);
    char hash[24];
    std::snprintf(hash, sizeof hash, "0x%016llx", static_cast<unsigned long long>(app::cartridge_hash(other)));
    const std::string details = "The .z64 files in " + folder.path().string() +
                                ":\n  game.z64: contents differ from the supported ROM (XXH3-64 " + hash +
                                ")\n  saves.z64: not a regular file\n";
    EXPECT_EQ(result.error_output, std::string(app::kRomNotFoundTitle) + "\n" + app::kRomNotFoundText + "\n" + details);
    const std::string log = app_test::read_text(folder / osemu::kFatalLogName);
    EXPECT_NE(log.find(std::string(app::kRomNotFoundTitle) + "\n" + details), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(folder / app::kPcSettingsFileName));
}

// Program entry on a synthetic image, in a child process: entry silences standard output and the
// runtime is process-wide.
class ProgramEntry : public ::testing::Test {
protected:
    void SetUp() override {
        ::testing::FLAGS_gtest_death_test_style = "threadsafe";
        // No display: a message box of a fatal end would wait for a user.
        environment.unset("DISPLAY");
        environment.unset("WAYLAND_DISPLAY");
        environment.set("SDL_VIDEODRIVER", "dummy");
        environment.set("VELM_ALLOW_HEADLESS_VIDEO", "1");
        environment.set("SDL_AUDIODRIVER", "dummy");
        app_test::write_file(folder / "tibbelo.z64", image);
    }
    int run(const app::GameCode& game = kNoGame) {
        return app::run_program(1, {[this] { return program_folder; }, app::cartridge_hash(image)}, game);
    }
    // A death test's child runs the test again from its start, with a folder of its own; a test
    // that reads what its children left runs them in its own folder, named to them in the
    // environment. False in a child, which then finds the files as the parent left them.
    bool run_children_in_this_folder() {
        if (const char* parent = std::getenv(kParentFolderVariable)) {
            program_folder = parent;
            return false;
        }
        environment.set(kParentFolderVariable, folder.path().string());
        return true;
    }
    static constexpr const char* kParentFolderVariable = "VELM_TEST_PARENT_FOLDER";
    // Runs entry while `once_started` acts on the running game from another thread.
    template <typename Action>
    [[noreturn]] void run_and(Action once_started) {
        std::thread helper([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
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
        return std::filesystem::exists(program_folder / app::kPcSettingsFileName) &&
               std::filesystem::exists(program_folder / app::kInputSettingsFileName);
    }

    test_support::ScopedEnvironment environment;
    TempFolder folder;
    std::filesystem::path program_folder = folder.path();
    std::vector<std::uint8_t> image = app_test::synthetic_image(5, "TIBBELO3");
};

TEST_F(ProgramEntry, TheGameStartsAndClosingTheWindowEndsWithCode0) {
    EXPECT_EXIT(run_and(close_the_window), ExitedWithCode(0), "");
}

// The PC menu's "Exit" sets the exit request; the event pump takes it and the program ends.
TEST_F(ProgramEntry, ThePcMenusExitEndsWithCode0) {
    EXPECT_EXIT(run_and([] { app::menu::request_exit(); }), ExitedWithCode(0), "");
}

// The report reaches the user on standard error (and the log), also once the game runs.
TEST_F(ProgramEntry, AFatalRuntimeErrorIsReportedOnStandardErrorAndEndsWithCode80) {
    EXPECT_EXIT(run_and([] { osemu::report_error("test failure at 0x8004F2A0"); }), ExitedWithCode(80),
                "test failure at 0x8004F2A0\n");
}

TEST_F(ProgramEntry, CaptureGraphicsRefusesWithCode2) {
    environment.set("VELM_CAPTURE_GRAPHICS", "");
    EXPECT_EXIT(std::_Exit(run() == 2 && !settings_files_written() ? 2 : 101), ExitedWithCode(2), "");
}

// The child is forked, so that the parent finds the log it wrote in the same folder.
TEST_F(ProgramEntry, WithoutADisplayItSaysSoBeforeStartingAndEndsWithCode84) {
    ::testing::FLAGS_gtest_death_test_style = "fast";
    struct Case {
        const char* driver;
        bool headless_allowed;
        const char* reason;
    };
    const Case cases[] = {
        {"no-such-driver", true, "no display \\(.*\\)"},
        // Drivers that draw nowhere: only a test asks for them.
        {"dummy", false, "no display \\(SDL found only its \"dummy\" video driver\\)"},
        {"offscreen", false, "no display \\(SDL found only its \"offscreen\" video driver\\)"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(folder / osemu::kFatalLogName);
        environment.set("SDL_VIDEODRIVER", c.driver);
        if (!c.headless_allowed) {
            environment.unset("VELM_ALLOW_HEADLESS_VIDEO");
        }
        EXPECT_EXIT(std::_Exit(run()), ExitedWithCode(84),
                    std::string("Velmarch-3: no window can be opened: ") + c.reason)
            << c.driver;
        EXPECT_NE(app_test::read_text(folder / osemu::kFatalLogName).find("no window can be opened"), std::string::npos)
            << c.driver;
        EXPECT_FALSE(settings_files_written()) << c.driver;
    }
}

TEST_F(ProgramEntry, WithoutASoundSystemItSaysSoBeforeStartingAndEndsWithCode87) {
    environment.set("SDL_AUDIODRIVER", "no-such-driver");
    EXPECT_EXIT(std::_Exit(run()), ExitedWithCode(87),
                "Velmarch-3: audio output failed: the sound system cannot be started .*VELM_NO_AUDIO");
    environment.set("VELM_NO_AUDIO", "1");
    EXPECT_EXIT(run_and(close_the_window), ExitedWithCode(0), "");
}

// The sound system starts but the Game Start Thread cannot open its device (the disk driver's file
// cannot be made): the player is told so on standard error and in the log, and the program ends
// with code 87.
TEST_F(ProgramEntry, AnAudioDeviceThatCannotBeOpenedIsSaidAndEndsWithCode87) {
    run_children_in_this_folder();
    environment.set("SDL_AUDIODRIVER", "disk");
    environment.set("SDL_DISKAUDIOFILE", (folder / "no-such-folder" / "sound.raw").string());
    const std::string reason = "Velmarch-3: audio output failed: the audio device cannot be opened: ";
    EXPECT_EXIT(std::_Exit(run()), ExitedWithCode(87), reason + ".+");
    const std::string log = app_test::read_text(program_folder / osemu::kFatalLogName);
    EXPECT_NE(log.find("] [Game Start Thread] " + reason), std::string::npos) << log;
}

// A crash leaves the program nothing it can safely do but write: its report, in the game's terms,
// reaches standard error and the log, and the program ends with code 80. No window shows it: the
// crashed thread may hold any lock a window would need.
TEST_F(ProgramEntry, ACrashOnTheGamesThreadIsReportedOnStandardErrorAndInTheLogAndEndsWithCode80) {
    run_children_in_this_folder();
    const std::string report =
        "Fatal signal SIGSEGV (invalid memory access) in thread \"Game Thread 1\": host "
        "address 0x00000010, host instruction 0x";
    EXPECT_EXIT(std::_Exit(run(app_test::game_with_one_thread(crash))), ExitedWithCode(80),
                "\nFatal signal SIGSEGV \\(invalid memory access\\) in thread \"Game Thread 1\": host address "
                "0x00000010, host instruction 0x[0-9a-f]+ in [^,\n]+\\+0x[0-9a-f]+, (outside translated code|in "
                "translated function "
                "0x[0-9a-f]+ of section 0)\n$");
    const std::string log = app_test::read_text(program_folder / osemu::kFatalLogName);
    EXPECT_NE(log.find(report), std::string::npos) << log;
    // The next start keeps it.
    EXPECT_EXIT(run_and([] { osemu::report_error("test failure of the next start"); }), ExitedWithCode(80), "");
    EXPECT_NE(app_test::read_text(program_folder / osemu::kFatalLogName).find(report), std::string::npos);
}

// The log's runs, each from its opening line to the next one's.
std::vector<std::string> log_runs(const std::string& log) {
    std::vector<std::string> runs;
    const std::string next_start = std::string("\n") + osemu::kLogRunStart;
    for (std::size_t at = log.find(osemu::kLogRunStart); at != std::string::npos;) {
        const std::size_t next = log.find(next_start, at);
        runs.push_back(log.substr(at, next == std::string::npos ? std::string::npos : next + 1 - at));
        at = next == std::string::npos ? next : next + 1;
    }
    return runs;
}

// A player's log after many starts stays bounded: of the earlier runs the newest are kept whole
// as far as they fit, the newest starts are whole, and they hold what happened, no developer's
// notices. The log is planted as two hundred earlier starts of a long-played copy left it (each
// larger than a start writes today); three real starts follow, each ending on an error of its own
// (a start that meets nothing worth telling writes nothing).
TEST_F(ProgramEntry, AfterManyStartsTheLogIsBoundedWithTheNewestStartsWhole) {
    const bool parent = run_children_in_this_folder();
    environment.unset(osemu::kDeveloperLogVariable);
    std::vector<std::string> planted;
    for (int run = 0; run < 200; ++run) {
        planted.push_back(std::string(osemu::kLogRunStart) + "2026-01-01 00:00:00\n[2026-01-01 00:00:00] [Game " +
                          "Start Thread] planted run " + std::to_string(run) + " " +
                          std::string(1200, static_cast<char>('a' + run % 26)) + "\n");
    }
    std::string log;
    for (const std::string& run : planted) {
        log += run;
    }
    if (parent) {
        app_test::write_text(folder / osemu::kFatalLogName, log);
    }
    std::vector<std::string> starts;
    for (int start = 0; start < 3; ++start) {
        const std::string failure = "test failure of start " + std::to_string(start);
        EXPECT_EXIT(run_and([&] { osemu::report_error(failure); }), ExitedWithCode(80), failure);
        starts.push_back(log_runs(app_test::read_text(program_folder / osemu::kFatalLogName)).back());
        EXPECT_NE(starts.back().find("] " + failure + "\n"), std::string::npos) << starts.back();
    }
    log = app_test::read_text(program_folder / osemu::kFatalLogName);
    EXPECT_LE(log.size(), osemu::kEarlierRunsBytes + osemu::kRunBytes);
    const std::vector<std::string> runs = log_runs(log);
    ASSERT_TRUE(log.starts_with(osemu::kLogRunStart)) << log.substr(0, 200);
    ASSERT_GT(runs.size(), starts.size());
    const std::size_t kept = runs.size() - starts.size();
    EXPECT_GT(kept * planted.front().size(), osemu::kEarlierRunsBytes / 2)
        << "earlier runs are kept as far as they fit";
    for (std::size_t i = 0; i < kept; ++i) {
        EXPECT_EQ(runs[i], planted[planted.size() - kept + i]) << "kept run " << i;
    }
    for (std::size_t i = 0; i < starts.size(); ++i) {
        SCOPED_TRACE("start " + std::to_string(i));
        EXPECT_EQ(runs[kept + i], starts[i]);
        EXPECT_EQ(starts[i].find("planted"), std::string::npos) << starts[i];
        EXPECT_EQ(starts[i].find("Native enemy"), std::string::npos) << starts[i];
        EXPECT_LT(starts[i].size(), 1024u) << starts[i];
    }
}

// A copy already running from the folder holds its lock: a second one says so, writes nothing and
// ends with code 3.
TEST_F(ProgramEntry, ASecondCopyInTheSameFolderSaysSoAndEndsWithCode3) {
    int error = 0;
    const auto first = platform::FolderLock::take(folder.path(), error);
    ASSERT_TRUE(first.has_value());
    EXPECT_EXIT(
        std::_Exit(run() == 3 && !settings_files_written() ? 3 : 101), ExitedWithCode(3),
        std::string(app::kAlreadyRunningTitle) + "\n" + app::kAlreadyRunningText + "\nThe folder .* is in use\\.");
}

// Without the lock nothing keeps a second copy from writing the same files: whatever the reason it
// cannot be had, the program says why, writes nothing and ends with code 1.
TEST_F(ProgramEntry, AFolderThatCannotBeLockedIsSaidAndEndsWithCode1) {
    const std::filesystem::path gone = folder / "gone";
    EXPECT_EXIT(std::_Exit(app::run_program(1, {[&] { return gone; }, app::cartridge_hash(image)}, kNoGame)),
                ExitedWithCode(1),
                std::string(app::kFolderNotLockedTitle) + "\n" + app::kFolderNotLockedText +
                    "\nThe folder .*gone cannot be locked: No such file or directory\n");
}

// What the program's own writers, killed in an earlier run, left where they write is gone once the
// next run has its lock; files of the same shape that are not the program's stay, wherever they are.
TEST_F(ProgramEntry, AStartRemovesOnlyTheTemporariesItsOwnKilledWritersLeft) {
    struct Planted {
        std::filesystem::path file;
        bool programs_own;
    };
    const std::vector<Planted> planted = {
        {std::string(app::kPcSettingsFileName) + ".31337-0.tmp", true},
        {std::string(app::kInputSettingsFileName) + ".31337-1.tmp", true},
        {std::string(osemu::kFatalLogName) + ".31337-2.tmp", true},
        {"prism.json.4242-17.tmp", true},
        {"mods.json.77-3.tmp", true},
        {"mods.json.bak.77-4.tmp", true},
        {"mod_config/some.mod.json.77-5.tmp", true},
        {"mod_config/some.mod.json.bak.77-6.tmp", true},
        {"saves/velm.n64.jp.bin.9-0.tmp", true},
        {"saves/velm.n64.jp.bin.bak.9-1.tmp", true},
        {"saves/mod_a/slot.bin.9-2.tmp", true},
        // The same shape, but no file the program writes there.
        {"user/docs/thesis.odt.4242-1.tmp", false},
        {"user/prism.json.4242-2.tmp", false},
        {"assets/localization/languages.json.4242-3.tmp", false},
        {"mods/some.mod/mod.json.4242-4.tmp", false},
        {"saves/notes.txt.4242-5.tmp", false},
        {"mod_config/readme.txt.4242-6.tmp", false},
        {"tibbelo.z64.4242-8.tmp", false},
        {"velmarch3.log.old.4242-9.tmp", false},
        // Not of the shape at all.
        {"notes.tmp", false},
        {"mods.json.77.tmp", false},
        {"saves/velm.n64.jp.bin.temp", false},
        {"saves/slot.bin.x-1.tmp", false},
    };
    for (const Planted& p : planted) {
        std::filesystem::create_directories((folder / p.file).parent_path());
        app_test::write_file(folder / p.file, std::vector<std::uint8_t>(p.programs_own ? 64 : 8, 0x5A));
    }
    EXPECT_EXIT(run_and([&] {
                    for (const Planted& p : planted) {
                        if (std::filesystem::exists(folder / p.file) == p.programs_own) {
                            std::fprintf(stderr, "%s: %s\n", p.file.c_str(), p.programs_own ? "left" : "removed");
                            std::_Exit(103);
                        }
                    }
                    close_the_window();
                }),
                ExitedWithCode(0), "");
}

// Settings, saves and the log all need the folder; without it the user is told at once. The
// child drops root's right to write anywhere, so the folder's mode is what counts.
TEST_F(ProgramEntry, AFolderThatCannotBeWrittenIsSaidAndEndsWithCode1) {
    std::filesystem::permissions(folder.path(), std::filesystem::perms(0555));
    std::filesystem::permissions(folder / "tibbelo.z64", std::filesystem::perms(0444));
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0)) {
                std::_Exit(102);
            }
            std::_Exit(run());
        },
        ExitedWithCode(1), std::string(app::kFolderNotWritableTitle) + "\n.*\nCannot write in .*: Permission denied\n");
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
