#pragma once
// The thrown object's flight step, whose code is one in both twins: a straight line at the
// launch's speed, yaw and pitch, laid out around the section's store sites.

#include "game/minigame_recording.h"

#include <cstdint>

namespace game::twin_throwing {

// The step of the thrown object in s1 with its work block in s0, from `start`; the velocity's
// three stores and the place's three follow at the section's sites from `first_site` on, each
// as far from the first as in the other twin. `radians` is the section's degree-to-radian f64;
// the frame keeps two words free at `scratch` from sp.
void flight_step(game::recording::RecordedRoutine& r, std::uint32_t routine, std::uint32_t start,
                 std::uint32_t first_site, std::uint32_t radians, std::int32_t scratch);

}  // namespace game::twin_throwing
