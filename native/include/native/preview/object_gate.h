#pragma once
// The object update's per-object gate. In the preview's pass it decides which objects run in the
// slice and notes, for those that do, the records by which their in-between values settle later; in
// the game's own pass it settles those records and skips the objects the slices already advanced
// through the whole tick.

#include <cstdint>

namespace velm::native_preview {

// 1: the object is not updated in this pass.
std::int32_t native_preview_object_gate(std::uint8_t* rdram);
// Before the game's tick, once the slices have caught up: the pickups' and flashes' records give
// the game's values back, so that the tick's contacts meet the game's positions and not the ones
// the slices left. The records stay, settled, for the game's pass to run their objects on.
void native_preview_settle_object_records(std::uint8_t* rdram);

}  // namespace velm::native_preview
