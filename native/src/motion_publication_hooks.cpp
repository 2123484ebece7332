// The hooks whose per-slice answer depends on results published into the scope: gravity and drive
// compute a slice's speed and publish its displacement, which the game then asks for as an
// increment.

#include "native/per_tick_hooks.h"
#include "native/simulation_scope.h"
#include "native/slice_kinematics.h"

#include "scope_state.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace velm::native_time {

namespace {

constexpr double kDriveFloor = -30.0;
constexpr int kMaxDriveSegments = 4;

// The exact integral over [0, f] of max(h + a t, m): the speed under gravity, shifted by half a tick
// so that a whole tick's integral is the game's new speed.
double gravity_displacement(double h, double a, double m, double f) {
    if (a == 0.0) {
        return std::max(m, h) * f;
    }
    const double meets_terminal = std::clamp((m - h) / a, 0.0, f);
    if (a < 0.0) {
        return a / 2.0 * meets_terminal * meets_terminal + h * meets_terminal + (f - meets_terminal) * m;
    }
    return (f * f - meets_terminal * meets_terminal) * a / 2.0 + (f - meets_terminal) * h + m * meets_terminal;
}

}  // namespace

float velm_native_slice_increment(float per_tick_increment, std::int32_t owner) {
    const SimulationSlice* slice = native_time_current_slice();
    if (slice == nullptr) {
        return per_tick_increment;
    }
    if (const std::vector<NativeMotionPublication>* list = valid_motion_publications()) {
        const NativeMotionPublication* published = find_publication(*list, owner);
        if (published != nullptr &&
            std::bit_cast<std::uint32_t>(published->key) == std::bit_cast<std::uint32_t>(per_tick_increment)) {
            return published->result;
        }
    }
    return static_cast<float>(static_cast<double>(per_tick_increment) * slice->tick_fraction());
}

float velm_native_slice_gravity(float speed, float gravity, float terminal_speed, std::int32_t owner) {
    const SimulationSlice* slice = native_time_current_slice();
    if (slice == nullptr) {
        return speed - gravity;
    }
    if (!std::isfinite(speed) || !std::isfinite(gravity) || !std::isfinite(terminal_speed)) {
        throw std::invalid_argument("Nonfinite native gravity");
    }
    const double f = slice->tick_fraction();
    const double a = -static_cast<double>(gravity);
    const double m = terminal_speed;
    const double s0 = std::max(static_cast<double>(speed), m);
    const double h = s0 + a / 2.0;
    const float new_speed = static_cast<float>(std::max(s0 + a * f, m));
    native_time_publish_motion(owner, {new_speed, static_cast<float>(gravity_displacement(h, a, m, f))});
    return new_speed;
}

float velm_native_drive(float current, float target, float drive_step, float acceleration, float maximum,
                        std::int32_t owner) {
    const SimulationSlice* slice = native_time_current_slice();
    if (slice == nullptr) {
        throw std::logic_error("Native drive called outside simulation");
    }
    if (!std::isfinite(current) || !std::isfinite(target) || !std::isfinite(drive_step) ||
        !std::isfinite(acceleration) || !std::isfinite(maximum) || drive_step < 0.0f || maximum < kDriveFloor) {
        throw std::invalid_argument("Invalid native drive parameters");
    }
    const double ceiling = maximum;
    const double step = drive_step;
    const double accel = acceleration;
    double value = std::clamp(static_cast<double>(current), kDriveFloor, ceiling);
    const double goal = std::clamp(static_cast<double>(target), kDriveFloor, ceiling);
    double left = slice->tick_fraction();
    double displacement = 0.0;
    for (int segment_index = 0; left > 0.0; ++segment_index) {
        if (segment_index >= kMaxDriveSegments) {
            throw std::logic_error("Nonconvergent native drive");
        }
        double rate = value <= goal ? accel + step : accel - step;
        if ((value == goal && rate >= 0.0) || (value <= kDriveFloor && rate < 0.0) ||
            (value >= ceiling && rate > 0.0)) {
            rate = 0.0;
        }
        const double upper = value < goal && rate > 0.0 ? goal : ceiling;
        const double lower = value > goal && rate < 0.0 ? goal : kDriveFloor;
        const double segment = rate == 0.0 ? left : std::min(((rate > 0.0 ? upper : lower) - value) / rate, left);
        if (segment <= 0.0) {
            throw std::logic_error("Empty native drive segment");
        }
        displacement += native_time_clamped_drive_integral(value, rate, segment, lower, upper);
        value = std::clamp(value + segment * rate, lower, upper);
        left -= segment;
    }
    native_time_publish_drive_result(owner, {static_cast<float>(value), static_cast<float>(displacement)});
    return static_cast<float>(value);
}

void velm_native_publish_drive(float value, float multiplier, std::uint32_t key_bits, std::int32_t drive_owner,
                               std::int32_t publish_owner) {
    const std::vector<NativeMotionPublication>* results = valid_drive_results();
    if (results == nullptr) {
        return;
    }
    for (const NativeMotionPublication& result : *results) {
        if (result.owner == drive_owner && std::bit_cast<std::uint32_t>(result.key) == key_bits) {
            native_time_publish_motion(publish_owner,
                                       {value, static_cast<double>(multiplier) * static_cast<double>(result.result)});
            return;
        }
    }
}

}  // namespace velm::native_time
