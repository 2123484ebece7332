#pragma once
// The road's look at play in the world, shared by the legs that open the world's screens: whether
// the player stands in play with the screen cleared (the screen selector opens only then), and
// where the player is, for a leg's note of what never came.

#include "runtime/guest_memory.h"

#include <cstdint>
#include <string>

namespace road_test {

// The world's mode of play, in which the screen selector opens (the screens are modes 1 to 3).
constexpr std::int32_t kPlayScreen = 0;

std::int32_t world_mode(GuestMemory mem);

// Play with a clear screen and the player standing.
bool ready_to_play(GuestMemory mem);

// The player's state, place, facing and moving headings, and the world's mode.
std::string place_of_the_player(GuestMemory mem);

}  // namespace road_test
