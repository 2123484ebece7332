#pragma once
// The minigames played to their end: from the choice's start each minigame runs on its own, the
// computers in the other seats, the human's controller doing what the game asks of it in play,
// until the game's own results; their picture is read off the window, and the game's own leave
// after them returns to the choice. The ticks run as fast as the machine goes (fast_ticks.h) but
// for the picture, which the game's results show at the console's pace.

#include "runtime/guest_memory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace road_test {

// A line of the road's table of what ran: "ran in minigame NAME (mode M): phases P...", the
// phases of the game's own phase word the leg saw as it waited on them. The road prints these
// beside its stages' kinds.
constexpr const char* kPhasesRanNote = "ran in minigame ";

// Whether `mode` is one of the minigames the road plays to their end.
bool plays_to_the_end(std::uint32_t mode);
// The minigame of `mode` from its entry to its leave; its line of the table last.
std::vector<std::string> play_to_the_end(GuestMemory mem, std::uint32_t mode);

}  // namespace road_test
