#pragma once
// The road's talks in a town: each talker the stage names stands where the player arrives or
// straight ahead on its way on. The player walks up to it until the game reports their contact,
// presses B, and the game opens the talker's message, freezes the world and holds the player; the
// window shows the message window in its box within a few frames. A closes the message, the talker
// turns back to the state it stood in, the world runs again and the player walks on under the
// stick.

#include "runtime/guest_memory.h"
#include "stage_kinds_leg.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace road_test {

// The talk's notes, one a step: each step taken, or what stood in its way; the talker's states go
// into `seen`. With `read_until`, the player reads the open message until it holds (a talker that
// greets before it talks) before closing it.
std::vector<std::string> talk_to(GuestMemory mem, std::int16_t talker_kind, KindStates& seen,
                                 const std::function<bool()>& read_until = {});

// The talk with one that has nothing to say in this area: the press B turns it to the player and
// back, no message opens and the world runs on; then the player walks on.
std::vector<std::string> talk_silently_to(GuestMemory mem, std::int16_t talker_kind, KindStates& seen);

}  // namespace road_test
