#pragma once
// What the game's wander step will make of a scattering pickup by the end of the tick: the step
// runs on the side from the pickup's tick-start values, and guest memory is put back exactly as it
// was, so that neither the random generator nor any other game state advances.

#include "native/preview/snapshot_records.h"

#include "runtime/guest_context.h"

namespace velm::native_preview {

// `ctx` is the game's register file at the step's entry; it is read, never changed.
ScatterForecast native_scatter_forecast(std::uint8_t* rdram, const guest_context* ctx,
                                        const PickupScatterSnapshot& record);

}  // namespace velm::native_preview
