#pragma once
// The bomb battle's human at play. Each player keeps to a square of the arena; the computers throw
// weak (A) at a player 320 to 350 units away and strong (B) at one 580 to 610 away, and the human
// throws from the same distances. It takes on the nearest computer still standing: it
// walks with the stick until that one lies in a throw's reach, turns to face it and throws, and so
// on until the battle is decided on hit points (the human the last one standing, or knocked out
// and the computers left to settle it), well before the battle's clock, which a human who plays
// nothing leaves it to.

#include "runtime/guest_memory.h"

#include <string>

namespace road_test {

// Run in play, its presses at the console's pace and the play between them fast (minigame_play.h):
// how the battle ended.
std::string battle_to_the_last_one_standing(GuestMemory mem);

}  // namespace road_test
