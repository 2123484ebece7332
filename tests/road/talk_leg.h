#pragma once
// The road's talk in a town: the stage's standing talker (section 8's kind 7) spawns where the
// player arrives; the player lets go of the stick and presses B, and the game opens the talker's
// message, freezes the world and holds the player (what the window shows of the message's frame
// is printed); A closes the message, the talker turns back to its first state, the world runs again and the
// player walks on under the stick.

#include "runtime/guest_memory.h"
#include "stage_kinds_leg.h"

#include <string>
#include <vector>

namespace road_test {

// The stage whose talker the road talks to.
constexpr std::int16_t kTalkStage = 121;

// The talk's notes, one a step: each step taken, or what stood in its way; the talker's states go
// into `seen`.
std::vector<std::string> talk_to_the_talker(GuestMemory mem, KindStates& seen);

}  // namespace road_test
