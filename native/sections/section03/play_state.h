#pragma once
// Whether the world sits in its ordinary loop, where the preview may drive it: the world module's
// two processes alone, play mode, no area or room change, no blank frames, the player's records in
// place and a state the native path covers.

#include "runtime/guest_memory.h"

#include <cstdint>

namespace velm::native_preview {

bool native_world_play_state_ok(std::uint8_t* rdram, bool skip_area_change_flag, bool allow_hold);
// Whether a kind-109 object holds the player, blocking it.
bool native_player_held_by_object(GuestMemory mem);
bool native_player_in_flight_state(std::uint8_t* rdram);

}  // namespace velm::native_preview
