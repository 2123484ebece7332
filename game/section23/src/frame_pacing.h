#pragma once
// Whether the frame in building is the first since the last game tick. The kernel's game step
// clears its drawn flag and every frame build sets it, the game loop's and the native session's
// alike, so the flag is still 0 only while the first frame after a tick is built. The state the
// DRAW process steps (the reaction timer, the alarm) moves on that frame only and so keeps the
// game's speed however many frames are built between two ticks.

#include "game/section00/addresses.h"
#include "runtime/guest_memory.h"

namespace game::section23 {

inline bool first_frame_since_tick(GuestMemory mem) { return mem.u32(game::section00::kDrawnFlag) == 0; }

}  // namespace game::section23
