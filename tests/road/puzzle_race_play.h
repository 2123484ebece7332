#pragma once
// The puzzle race's human at play. The opening scrambles every grid by moves the game keeps on
// each player's move stack, so the human undoes them, the latest first: the grid is solved within
// a few hundred ticks, where a human who plays nothing leaves the race to its time-out.

#include "runtime/guest_memory.h"

#include <string>

namespace road_test {

// Run in play at the console's pace: what became of the human's grid.
std::string solve_the_humans_grid(GuestMemory mem);

}  // namespace road_test
