#pragma once
// The shooting game's human at play. The actor takes its commands from the second controller's
// buttons: the d-pad turns it to one of four headings, C-up walks it, R halts it and A fires a shot
// ahead. The targets stand on a grid, so the human walks the actor along a line between two of its
// columns from row to row of targets, the nearer end first, and at each stop fires along the row
// both ways until no target is left on it: every target is hit in about two thirds of the game's
// clock, where a human who plays nothing leaves the game to its time limit.

#include "runtime/guest_memory.h"

#include <string>

namespace road_test {

// Run in play, its presses at the console's pace and the play between them fast (minigame_play.h):
// what became of the targets.
std::string hit_every_target(GuestMemory mem);

}  // namespace road_test
