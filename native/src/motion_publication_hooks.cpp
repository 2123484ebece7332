// The hooks whose per-slice answer depends on results published into the scope: gravity and drive
// compute a slice's speed and publish its displacement, which the game then asks for as an
// increment.

#include "native/per_tick_hooks.h"
#include "native/simulation_scope.h"
#include "native/slice_kinematics.h"

#include "platform/thread_scratch.h"
#include "scope_state.h"
#include "tick_ledger.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>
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

struct DriveStep {
    double value;
    double displacement;
};

// The drive's speed over `left` of a tick, cut into segments at the points where the rate changes
// (the target reached, a bound met).
DriveStep drive_over(double value, double goal, double step, double accel, double ceiling, double left) {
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
    return {value, displacement};
}

std::uint32_t bits_of(float x) { return std::bit_cast<std::uint32_t>(x); }

TickLedger& gravity_ledger() {
    thread_local platform::ThreadScratch<TickLedger> ledger;
    return *ledger;
}

TickLedger& drive_ledger() {
    thread_local platform::ThreadScratch<TickLedger> ledger;
    return *ledger;
}

// The tick in progress that this slice continues: a slice at the tick's start begins one from the
// value it is given.
std::optional<TickProgress> tick_progress(TickLedger& ledger, std::int32_t owner, const SimulationSlice& slice,
                                          float value, double tick_start_value, const TickInputs& inputs) {
    if (slice.offset == 0) {
        return TickProgress{tick_start_value, 0.0};
    }
    return ledger.resume(owner, slice, value, inputs);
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
    const TickInputs inputs{bits_of(gravity), bits_of(terminal_speed), 0, 0};
    const std::optional<TickProgress> progress = tick_progress(gravity_ledger(), owner, *slice, speed, s0, inputs);
    float new_speed = 0.0f;
    double displacement = 0.0;
    if (slice->ends_source_tick() && progress) {
        // The game's tick: the speed gains the acceleration down to the terminal speed, then the
        // position gains the new speed.
        new_speed = static_cast<float>(std::max(progress->tick_start_value + a, m));
        displacement = static_cast<double>(new_speed) - progress->handed_out;
    } else {
        new_speed = static_cast<float>(std::max(s0 + a * f, m));
        displacement = gravity_displacement(s0 + a / 2.0, a, m, f);
    }
    const float handed_out = static_cast<float>(displacement);
    native_time_publish_motion(owner, {new_speed, handed_out});
    gravity_ledger().note(owner, *slice, inputs, progress, new_speed, handed_out);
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
    const double goal = std::clamp(static_cast<double>(target), kDriveFloor, ceiling);
    const double start = std::clamp(static_cast<double>(current), kDriveFloor, ceiling);
    const TickInputs inputs{bits_of(target), bits_of(drive_step), bits_of(acceleration), bits_of(maximum)};
    const std::optional<TickProgress> progress = tick_progress(drive_ledger(), owner, *slice, current, start, inputs);
    float value = 0.0f;
    double displacement = 0.0;
    if (slice->ends_source_tick() && progress) {
        // The game's tick: the speed ends where the whole tick's drive takes it, and the position
        // gains that speed.
        value = static_cast<float>(
            drive_over(progress->tick_start_value, goal, drive_step, acceleration, ceiling, 1.0).value);
        displacement = static_cast<double>(value) - progress->handed_out;
    } else {
        const DriveStep step = drive_over(start, goal, drive_step, acceleration, ceiling, slice->tick_fraction());
        value = static_cast<float>(step.value);
        displacement = step.displacement;
    }
    const float handed_out = static_cast<float>(displacement);
    native_time_publish_drive_result(owner, {value, handed_out});
    drive_ledger().note(owner, *slice, inputs, progress, value, handed_out);
    return value;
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
