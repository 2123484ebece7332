#pragma once
// The game's event flags as the road reads them, to say which came on while the player did
// something: a shot struck, a talk was held.

#include "runtime/guest_memory.h"

#include <cstdint>
#include <string>
#include <vector>

namespace road_test {

// The words of the game's event-flag bit array, in the game state.
std::vector<std::uint32_t> event_flag_words(GuestMemory mem);

// The numbers of the flags set in `after` and clear in `before`, each after a space; empty where
// none came on.
std::string flags_come_on(const std::vector<std::uint32_t>& before, const std::vector<std::uint32_t>& after);

}  // namespace road_test
