#pragma once
// A pickup resting in state 1 without hovering turns and blinks once per tick. The object gate
// notes its tick-start values; when the pickup was collected in the native pass (state 10 by the
// game's own pass), those values go back before the game's own collection runs, so the collection
// starts from what the game itself left.

#include "native/preview/snapshot_records.h"

#include <cstdint>

namespace velm::native_preview {

StationarySample native_preview_stationary_sample(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work);
// At the object gate of a native pass.
void native_stationary_pickup_capture(std::uint8_t* rdram, std::uint32_t object, std::uint32_t work,
                                      std::uint32_t model, std::uint32_t slot, std::uint64_t update_count);
// At the object gate of the game's own pass.
void native_stationary_pickup_restore(std::uint8_t* rdram, std::uint32_t object, std::uint32_t slot,
                                      std::uint64_t update_count);

}  // namespace velm::native_preview
