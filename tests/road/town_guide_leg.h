#pragma once
// The road's legs through the town of section 8 that go past a plain talk: a talker whose
// companion (its child 0) starts each animation the talker asks for, watched while the player talks
// to it; and the guide, whom the player walks up to and examines, who fades the screen to white
// and takes the player on to the story's event area, whose arrival sets the story's flag.

#include "runtime/guest_memory.h"
#include "stage_kinds_leg.h"
#include "test_support/game_image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace road_test {

// The talk's notes (talk_leg.h), and one of how many animations the talker's companion played
// while it went on: one a phase of the talk (standing, greeting, talking, turning back).
std::vector<std::string> talk_watching_the_companion(GuestMemory mem, std::int16_t talker_kind, KindStates& seen);

// The player walks on from where its last talk left it up to `stage`'s guide, straight ahead,
// and examines it with B: a note that the guide took the examination, and one of the area the player
// arrives in and the event flags its arrival set.
std::vector<std::string> follow_the_guide(GuestMemory mem, const test_support::GameImage::StageSections& stage,
                                          KindStates& seen);

}  // namespace road_test
