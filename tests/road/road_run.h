#pragma once
// One run of the program on the synthetic game image, in the process that calls it: program entry
// with the translated game, a watcher that notes each game mode the game enters, and the program's
// end through the PC menu's exit once as many modes as the road names are entered (or the game
// runs its allowance of update passes, or stops, without entering the next).

#include "runtime/guest_memory.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace road_test {

// The exit status of a run that reached its backstop.
constexpr int kExitOutOfTime = 124;

struct RoadRun {
    std::filesystem::path folder;  // the program folder, the image already in it
    std::uint64_t image_hash = 0;
    // In order; the run ends once as many modes are entered, whichever they are.
    std::vector<std::uint32_t> modes_to_reach;
    // The game's update passes allowed from one mode's doings to the next mode's entry.
    std::uint64_t steps_to_each_mode = 0;
    // A backstop for a road that never ends: the run's process ends with kExitOutOfTime once it
    // has run this long.
    std::chrono::seconds backstop{0};
    // Runs before the program starts, in the run's process.
    std::function<void()> before_start;
    // The player's doings on entering each mode, on the watcher's thread, with guest RAM as a
    // debugger sees it while the game runs; what they saw. The run ends once they are done in the
    // road's last mode.
    std::function<std::vector<std::string>(std::uint32_t mode, GuestMemory mem)> on_mode;
};

// Where the run stands: the wall time from the game's start and the game's count of its steps.
struct RunTime {
    double seconds = 0.0;
    std::uint32_t step = 0;
};
RunTime run_time(GuestMemory mem);
// "at 12.3 s, game step 456": a run time as the timeline tells it.
std::string time_text(const RunTime& time);
// Adds `entry` to the run's timeline; on the watcher's thread, as the player's doings run.
void add_to_timeline(std::string entry);

// Ends the process with the program's exit status, after writing what the run saw to
// `result_file`: "exit N", "frames N" (presented), then "mode N" for each mode entered and "note
// text" for each thing the player saw, in order, and "time text" for each entry of the timeline: each
// mode entered, when, from the game's start, in seconds and the game's steps, and what the player's
// doings added.
[[noreturn]] void run_road(const RoadRun& road, const std::filesystem::path& result_file);

struct RoadResult {
    int exit_code = -1;
    std::uint64_t frames = 0;
    std::vector<std::uint32_t> modes;
    std::vector<std::string> notes;
    // Where the run's time went, for a run that takes long: printed, never checked.
    std::vector<std::string> timeline;
};
RoadResult read_road_result(const std::filesystem::path& result_file);

}  // namespace road_test
