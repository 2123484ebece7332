#pragma once
// The road's waits count the program's own progress, not the wall clock: the game's update passes,
// or the frames the program presents where a presented frame is what the road waits for. A loaded
// machine then slows the road without failing it; only a count that stands still, a game or a
// presenting that stopped, ends a wait before its allowance is used up.

#include "runtime/guest_memory.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace road_test {

// The game's update passes a second at its nominal pace: the VI retraces 60 times a second, and
// the game's count of its passes goes on by 20 a second on its screens as in the world and the
// minigames.
constexpr std::uint64_t kStepsPerSecond = 20;
// The frames the program presents a second at its slowest nominal pace: one a game step at the
// "Original" setting (three at the default one in the minigames).
constexpr std::uint64_t kFramesPerSecond = 20;
// A wait ends when what it counts has not moved for this long: the game, or its presenting, stopped.
constexpr std::chrono::seconds kStallLimit{60};

// An allowance of progress: `count` more of what `read` counts. `read` may go back to 0 (the game's
// count of update passes does at a scene reset): what follows is added on, never taken as the
// allowance used up.
class Allowance {
public:
    Allowance(std::function<std::uint64_t()> read, std::uint64_t count,
              std::chrono::steady_clock::duration stall_limit = kStallLimit);
    // Whether the allowance is used up, or the count has stood still for its stall limit.
    bool used_up();
    // Whether it ended because the count stood still.
    bool stood_still() const;

private:
    std::function<std::uint64_t()> read_;
    std::uint64_t count_;
    std::chrono::steady_clock::duration stall_limit_;
    std::uint64_t counted_ = 0;
    std::uint64_t last_;
    std::chrono::steady_clock::time_point last_moved_;
};

// `count` of the game's update passes in `mem`.
Allowance in_steps(GuestMemory mem, std::uint64_t count);
// `count` frames presented; with `stall_limit`, ended sooner where no frame can come any more (the
// game held, hold_ticks) once none has come for that long.
Allowance in_frames(std::uint64_t count, std::chrono::steady_clock::duration stall_limit = kStallLimit);

// `count` of the shell's passes of SDL's input (app::input_passes): a change to the pad or the
// keyboard reaches the player records the game reads, and the PC menu's input poll, only through
// them, and a starved main thread runs them far apart.
Allowance in_input_passes(std::uint64_t count);

// Waits for `ready` to hold, as long as `allowed` allows; whether it did.
template <typename Ready>
bool becomes(Ready ready, Allowance allowed) {
    while (!ready()) {
        if (allowed.used_up()) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Waits for all of `allowed` to pass; whether it did (not, when its count stood still first).
bool lets_pass(Allowance allowed);

}  // namespace road_test
