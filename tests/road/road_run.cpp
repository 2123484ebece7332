#include "road_run.h"

#include "app/game_code.h"
#include "app/program_entry.h"
#include "game/section00/addresses.h"
#include "pc_menu_state.h"
#include "runtime/guest_memory.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace road_test {

namespace {

std::atomic<std::uint8_t*> g_rdram{nullptr};
guest_func g_game_entry = nullptr;

// The game's own entry, once the runtime has given it guest RAM.
void watched_entry(std::uint8_t* rdram, guest_context* ctx) {
    g_rdram = rdram;
    g_game_entry(rdram, ctx);
}

// The modes the game enters, in order, until as many as the road names or the end of its time.
// The word is read while the game runs, as a debugger would read it.
std::vector<std::uint32_t> watch_modes(const RoadRun& road, std::vector<std::string>& notes) {
    std::vector<std::uint32_t> modes;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(road.seconds_allowed);
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::uint8_t* rdram = g_rdram.load()) {
            const std::uint32_t mode = GuestMemory{rdram}.u32(game::section00::kGameMode);
            if (mode != 0 && (modes.empty() || modes.back() != mode)) {
                modes.push_back(mode);
                if (road.on_mode) {
                    const std::vector<std::string> seen = road.on_mode(mode, GuestMemory{rdram});
                    notes.insert(notes.end(), seen.begin(), seen.end());
                }
                if (modes.size() == road.modes_to_reach.size()) {
                    break;
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return modes;
}

}  // namespace

void run_road(const RoadRun& road, const std::filesystem::path& result_file) {
    app::GameCode game = app::translated_game();
    g_game_entry = game.entry;
    game.entry = watched_entry;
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
    watcher.join();
    std::ofstream out(result_file, std::ios::trunc);
    out << "exit " << code << "\nframes " << app::menu::presented_frames() << "\n";
    for (const std::uint32_t mode : modes) {
        out << "mode " << mode << "\n";
    }
    for (const std::string& note : notes) {
        out << "note " << note << "\n";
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
        }
    }
    return result;
}

}  // namespace road_test
