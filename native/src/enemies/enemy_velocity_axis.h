#pragma once
// The displacement of a position axis whose velocity component the game made from a speed, a
// heading and a pitch: the sums of the recorded speed and angle equations over the tick.

#include "native/enemies/enemy_period.h"

#include <cstdint>
#include <optional>

namespace velm::native_enemy {

struct AxisMotion {
    double displacement = 0.0;
    float velocity = 0.0f;
};

// Nothing when the record's velocity terms do not describe the axis's component; `current` is the
// motion the axis has without them.
std::optional<AxisMotion> native_enemy_velocity_axis_motion(const Period& record, double u, std::int32_t axis,
                                                            AxisMotion current);

}  // namespace velm::native_enemy
