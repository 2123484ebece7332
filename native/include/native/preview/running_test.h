#pragma once
// Whether the preview may drive the world now: the world in its play state (as the world's home
// tells it), or held by the one object whose hold the preview follows, or in the area change the
// preview has latched.

#include "native/preview/preview_state.h"

#include <cstdint>

namespace velm::native_preview {

bool native_gameplay_preview_running(std::uint8_t* rdram);
bool native_gameplay_preview_accepts_frame(std::uint8_t* rdram);
bool native_preview_hold_identity_valid(std::uint8_t* rdram, const HoldIdentity& hold);

}  // namespace velm::native_preview
