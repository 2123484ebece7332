#include "road_run.h"

#include "app/game_code.h"
#include "app/program_entry.h"
#include "game/section00/addresses.h"
#include "osemu/errors.h"
#include "pc_menu_state.h"
#include "road_wait.h"
#include "runtime/guest_memory.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace road_test {

namespace {

std::atomic<std::uint8_t*> g_rdram{nullptr};
guest_func g_game_entry = nullptr;

// A fatal end shows the player a window that waits to be closed; nobody closes it on the road, and
// every wait after it would sit out its stall limit. With no notice the process ends at once with
// the fatal status, and the report stays in the program's log, where the road's checks read it.
void end_at_once(std::string_view) {}

// The game's own entry, once the runtime has given it guest RAM (and the program has installed its
// fatal notice, which the road's replaces).
void watched_entry(std::uint8_t* rdram, guest_context* ctx) {
    osemu::install_fatal_notice(end_at_once);
    g_rdram = rdram;
    g_game_entry(rdram, ctx);
}

std::atomic<bool> g_program_ended{false};

// The game's start as the timeline counts it, and the timeline: both the watcher's alone.
std::chrono::steady_clock::time_point g_started{};
std::vector<std::string> g_timeline;

// The modes the game enters, in order, until as many as the road names, or until the game has run
// the road's allowance of update passes (or stopped) without entering the next. The word is read
// while the game runs, as a debugger would read it.
std::vector<std::uint32_t> watch_modes(const RoadRun& road, std::vector<std::string>& notes) {
    std::vector<std::uint32_t> modes;
    // The program's start, before the game has guest RAM, has only the run's backstop.
    while (g_rdram.load() == nullptr) {
        if (g_program_ended) {
            return modes;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const GuestMemory mem{g_rdram.load()};
    g_started = std::chrono::steady_clock::now();
    while (modes.size() < road.modes_to_reach.size()) {
        std::uint32_t mode = 0;
        const bool entered = becomes(
            [&] {
                mode = mem.u32(game::section00::kGameMode);
                return g_program_ended || (mode != 0 && (modes.empty() || modes.back() != mode));
            },
            in_steps(mem, road.steps_to_each_mode));
        if (!entered || g_program_ended) {
            break;
        }
        modes.push_back(mode);
        add_to_timeline("mode " + std::to_string(mode) + " " + time_text(run_time(mem)));
        if (road.on_mode) {
            const std::vector<std::string> seen = road.on_mode(mode, mem);
            notes.insert(notes.end(), seen.begin(), seen.end());
        }
    }
    return modes;
}

// Ends the run's process once it has run the road's backstop, whatever its waits are doing.
void start_the_backstop(std::chrono::seconds backstop) {
    std::thread([backstop] {
        std::this_thread::sleep_for(backstop);
        std::uint8_t* rdram = g_rdram.load();
        std::fprintf(stderr, "The road ran out of its %lld s in game mode %u.\n",
                     static_cast<long long>(backstop.count()),
                     rdram != nullptr ? GuestMemory{rdram}.u32(game::section00::kGameMode) : 0u);
        std::_Exit(kExitOutOfTime);
    }).detach();
}

}  // namespace

RunTime run_time(GuestMemory mem) {
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - g_started).count(),
            mem.u32(game::section00::kGameStepsRun)};
}

std::string time_text(const RunTime& time) {
    char text[64];
    std::snprintf(text, sizeof text, "at %.1f s, game step %u", time.seconds, time.step);
    return text;
}

void add_to_timeline(std::string entry) { g_timeline.push_back(std::move(entry)); }

void run_road(const RoadRun& road, const std::filesystem::path& result_file) {
    app::GameCode game = app::translated_game();
    g_game_entry = game.entry;
    game.entry = watched_entry;
    start_the_backstop(road.backstop);
    if (road.before_start) {
        road.before_start();
    }
    std::vector<std::uint32_t> modes;
    std::vector<std::string> notes;
    std::thread watcher([&] {
        modes = watch_modes(road, notes);
        app::menu::request_exit();
    });
    const int code = app::run_program(1, {[&] { return road.folder; }, road.image_hash}, game);
    g_program_ended = true;
    watcher.join();
    std::ofstream out(result_file, std::ios::trunc);
    out << "exit " << code << "\nframes " << app::menu::presented_frames() << "\n";
    for (const std::uint32_t mode : modes) {
        out << "mode " << mode << "\n";
    }
    for (const std::string& note : notes) {
        out << "note " << note << "\n";
    }
    for (const std::string& entry : g_timeline) {
        out << "time " << entry << "\n";
    }
    out.close();
    std::_Exit(code);
}

RoadResult read_road_result(const std::filesystem::path& result_file) {
    RoadResult result;
    std::ifstream in(result_file);
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t space = line.find(' ');
        const std::string key = line.substr(0, space);
        const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
        if (key == "exit") {
            result.exit_code = std::stoi(value);
        } else if (key == "frames") {
            result.frames = std::stoull(value);
        } else if (key == "mode") {
            result.modes.push_back(static_cast<std::uint32_t>(std::stoul(value)));
        } else if (key == "note") {
            result.notes.push_back(value);
        } else if (key == "time") {
            result.timeline.push_back(value);
        }
    }
    return result;
}

}  // namespace road_test
