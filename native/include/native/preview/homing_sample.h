#pragma once
// The homing shot's source sample: its position, its velocity as the game's velocity routines set
// it, and how that velocity and its base angle change over the rest of the tick, found by running
// the game's own velocity routines on the side with the weave advanced to the tick's end.

#include "native/simulation_slice.h"
#include "native/source_motion_sample.h"

#include "runtime/guest_context.h"

#include <cstdint>

namespace velm::native_preview {

// x mod 360 (as C's fmod), plus 360 when negative.
float native_preview_angle_wrap(float x);

// Guest RAM is left as found but for the work velocity, which holds the velocity the routines set
// from the tick-start angles; `regs` is copied, never changed. `timing` gives the tick length
// and the offset inside the tick the sample is made at. Throws "Invalid homing sample stack" when the
// stack window around regs' sp is not inside the game's RAM.
native_time::SourceMotionSample native_preview_homing_sample(std::uint8_t* rdram, std::uint32_t object,
                                                             std::uint32_t work, const guest_context* regs,
                                                             const native_time::SimulationSlice& timing);

}  // namespace velm::native_preview
