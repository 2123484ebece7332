// The program's start-up as a player meets it: the velmarch3 executable, copied with its assets
// into a folder of its own beside the synthetic game image, from exec to the first frame it
// presents into its window, as the X server sees it (first_present_watch.h), and on to the first
// that is not all black, the game's own first picture; then it is killed.
// Its floor, alternated with it in every iteration: exec of the same executable given an
// argument, which it refuses at once (the loader, its static construction and its exit).

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "first_present_watch.h"
#include "run_once.h"
#include "synthetic_microcode.h"
#include "test_support/game_image.h"
#include "test_support/temp_folder.h"

extern char** environ;

namespace startup_bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPresentAllowed = std::chrono::seconds(30);

// The program folder, made once per process: the program finds its image and assets beside it,
// and writes its settings there on the first run.
struct ProgramFolder {
    ProgramFolder() {
        namespace fs = std::filesystem;
        const fs::path built = VELM_PROGRAM_PATH;
        fs::copy_file(built, program, fs::copy_options::overwrite_existing);
        fs::copy(built.parent_path() / "assets", folder / "assets", fs::copy_options::recursive);
        test_support::GameImage image{audio_rsp_test::microcode_data()};
        image.write(folder / "tibbelo3.z64");
        fs::create_directory(folder / "data");
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string text = *entry;
            if (text.rfind("XDG_DATA_HOME=", 0) != 0 && text.rfind("SDL_AUDIODRIVER=", 0) != 0) {
                environment.push_back(text);
            }
        }
        // The renderer's own files go into the folder, not the user's; no sound card is needed.
        environment.push_back("XDG_DATA_HOME=" + (folder / "data").string());
        environment.push_back("SDL_AUDIODRIVER=dummy");
    }

    // Starts the program with `arguments`; 0 when it could not be started.
    pid_t start(const std::vector<std::string>& arguments) {
        std::vector<std::string> words{program.string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        pid_t process = 0;
        if (posix_spawn(&process, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) {
            return 0;
        }
        return process;
    }

    test_support::TempFolder folder;
    std::filesystem::path program = folder / "velmarch3";
    std::vector<std::string> environment;
};

int wait_for(pid_t process) {
    int status = 0;
    waitpid(process, &status, 0);
    return status;
}

void BM_ProgramStartToFirstPresent(benchmark::State& state) {
    FirstPresentWatch watch;
    if (!watch.problem().empty()) {
        state.SkipWithError(watch.problem().c_str());
        return;
    }
    static ProgramFolder program;
    // The game's first picture comes seconds after the first present: CI's brief run waits for the
    // present alone.
    const bool wait_for_picture = !bench_support::running_once();
    Clock::duration start_up{};
    Clock::duration to_picture{};
    Clock::duration refused{};
    std::string why;
    for (auto _ : state) {
        const Clock::time_point exec = Clock::now();
        const pid_t running = program.start({});
        const auto presented =
            running != 0 ? watch.wait_for_first_present(running, exec + kPresentAllowed, why) : std::nullopt;
        const auto pictured = presented && wait_for_picture
                                  ? watch.wait_for_first_picture(running, exec + kPresentAllowed, why)
                                  : presented;
        if (running != 0) {
            kill(running, SIGKILL);
            wait_for(running);
        }
        if (!pictured) {
            state.SkipWithError(running == 0 ? "the program could not be started" : why.c_str());
            return;
        }
        start_up += *presented - exec;
        to_picture += *pictured - exec;

        const Clock::time_point floor_exec = Clock::now();
        const pid_t refusing = program.start({"--refuse"});
        const int status = refusing != 0 ? wait_for(refusing) : -1;
        refused += Clock::now() - floor_exec;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 2) {
            state.SkipWithError("the program did not refuse its argument with code 2");
            return;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    const double start_up_seconds = std::chrono::duration<double>(start_up).count();
    const double refused_seconds = std::chrono::duration<double>(refused).count();
    // Goal: under one second on two cores.
    state.counters["seconds_to_first_present"] = start_up_seconds / runs;
    if (wait_for_picture) {
        state.counters["seconds_to_first_picture"] = std::chrono::duration<double>(to_picture).count() / runs;
    }
    state.counters["floor_seconds"] = refused_seconds / runs;
    state.counters["floor_time_ratio"] = start_up_seconds / refused_seconds;
}
// Each iteration is a whole start of the program: a few are enough, and the first writes the
// settings files every later run reads.
BENCHMARK(BM_ProgramStartToFirstPresent)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench_support::full_or_once<benchmark::IterationCount>(5, 1));

}  // namespace
}  // namespace startup_bench
