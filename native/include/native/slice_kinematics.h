#pragma once
// Native-side motion maths for one slice: the exact state after part of a tick and the results a
// native program publishes in advance for the game's later hook calls.

#include <cstdint>
#include <utility>

namespace velm::native_time {

struct KinematicStep {
    double velocity;      // after the part of the tick
    double displacement;  // over the part of the tick
};

// Velocity and displacement after the part `fraction` of a tick, for the game's tick that adds the
// acceleration to the speed and then the speed to the position: at fraction 1 both are v + a.
KinematicStep native_time_kinematic_step(double velocity, double acceleration, double fraction);

// Publishes {key, result} for `owner` into the valid scope's motion publications.
void native_time_publish_motion(std::int32_t owner, std::pair<double, double> key_and_result);
// Publishes {value, displacement} for `owner` into the valid scope's drive results.
void native_time_publish_drive_result(std::int32_t owner, std::pair<double, double> value_and_displacement);

// The exact integral over [0, duration] of clamp(start + rate * (t + 0.5), lower, upper). The half-tick
// shift makes the integral over n whole ticks equal the game's sum of n per-tick steps while no bound
// binds; where one does, the drive's closing slice makes up the difference.
double native_time_clamped_drive_integral(double start, double rate, double duration, double lower, double upper);

}  // namespace velm::native_time
