#pragma once
// Whether the game sits in its ordinary world loop, where the preview may drive the world: the
// world module's two processes alone, play mode, no area or room change, no blank frames, the
// player's records in place and a state the native path covers.

#include "native/preview/preview_state.h"

#include <cstdint>

namespace velm::native_preview {

bool native_preview_world_state_ok(std::uint8_t* rdram, bool skip_area_change_flag, bool allow_hold);
bool native_gameplay_preview_running(std::uint8_t* rdram);
bool native_gameplay_preview_accepts_frame(std::uint8_t* rdram);
bool native_preview_hold_identity_valid(std::uint8_t* rdram, const HoldIdentity& hold);
bool native_player_in_flight_state(std::uint8_t* rdram);

}  // namespace velm::native_preview
