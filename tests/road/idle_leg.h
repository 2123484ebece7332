#pragma once
// The player who waits: left in a stage without input for minutes of the game's ticks, run as
// fast as the machine goes (fast_ticks.h). The game's idle fidget starts after 300 ticks without
// input and plays to its end, and the player stands again until the next; nothing of it may end
// the program, and the game must still present frames when the wait is over.

#include "runtime/guest_memory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace road_test {

// What the waiting player saw over `ticks` of the game's update passes: how long it stood, the
// fidget coming and going, and the frames the program presented after it.
std::vector<std::string> stand_idle(GuestMemory mem, std::uint64_t ticks);

}  // namespace road_test
