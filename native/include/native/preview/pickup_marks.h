#pragma once
// What the object gate of the native pass notes of a pickup (kinds 111-131: the pickups, the
// linked pickup, the flash and the rising pickup): that the preview let it through in this
// preview, and that it was held back by a slice too short at the start of its tick, so that its
// next slice in that tick starts at the tick.

#include "native/preview/preview_state.h"

#include <cstdint>

namespace velm::native_preview {

// A slice shorter than this at the start of a tick updates no pickup; the pickup's next slice in
// that tick starts at the tick.
inline constexpr std::uint64_t kShortSliceUnits = 60;

bool native_preview_pickup_family_kind(std::int32_t kind);

// A slice that starts a tick and lasts less than 60 units does not update a pickup: notes the
// pickup's tick-start mark and answers true (skip the object); otherwise false and no mark.
bool native_preview_mark_pickup_tick_start(std::uint8_t* rdram, std::uint32_t object, const SimulationSlice& slice);
// The pickup identity record of the object's slot, of this preview generation.
void native_preview_record_pickup_identity(std::uint8_t* rdram, std::uint32_t object);

}  // namespace velm::native_preview
