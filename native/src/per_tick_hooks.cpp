// The value hooks that scale one per-tick quantity to the current slice.

#include "native/per_tick_hooks.h"
#include "native/simulation_scope.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>

namespace velm::native_time {

namespace {

bool whole_tick(const SimulationSlice& slice) { return slice.duration == slice.tick_length; }

bool is_unit_interval(double x) { return std::isfinite(x) && x >= 0.0 && x <= 1.0; }

// The capped step for a slice shorter than a tick: the value first falls by the cap each tick while
// rate x value exceeds it, then decays geometrically; the step is what that curve loses over the slice.
double capped_step(double value, double rate, double cap, double f) {
    if (!std::isfinite(value) || !std::isfinite(rate) || !std::isfinite(cap) || !(rate > 0.0 && rate < 1.0) ||
        !(cap > 0.0)) {
        throw std::invalid_argument("Invalid capped approach");
    }
    const double log_keep = std::log1p(-rate);
    const double uncapped_below = cap / rate;
    const double magnitude = std::fabs(value);
    if (magnitude <= uncapped_below) {
        return -std::expm1(log_keep * f) * value;
    }
    const double capped_ticks = std::ceil((magnitude - uncapped_below) / cap);
    const double h = std::log((magnitude - capped_ticks * cap) / uncapped_below) / (-log_keep) + capped_ticks - f;
    const double m = std::max(std::ceil(h), 0.0);
    const double remaining = std::exp((h - m) * (-log_keep)) * uncapped_below + m * cap;
    const double step = std::clamp(magnitude - remaining, 0.0, cap);
    return std::copysign(step, value);
}

}  // namespace

int velm_native_in_continuous_slice() { return native_time_current_slice() != nullptr ? 1 : 0; }

int velm_native_slice_ends_source_tick() {
    const SimulationSlice* slice = native_time_current_slice();
    return slice == nullptr || slice->ends_source_tick() ? 1 : 0;
}

int velm_native_slice_starts_source_tick() {
    const SimulationSlice* slice = native_time_current_slice();
    return slice == nullptr || slice->offset == 0 ? 1 : 0;
}

float velm_native_slice_scale_float(float per_tick_increment) {
    const SimulationSlice* slice = native_time_current_slice();
    if (slice == nullptr) {
        return per_tick_increment;
    }
    return static_cast<float>(static_cast<double>(per_tick_increment) * slice->tick_fraction());
}

double velm_native_slice_scale_double(double per_tick_increment) {
    const SimulationSlice* slice = native_time_current_slice();
    return slice == nullptr ? per_tick_increment : per_tick_increment * slice->tick_fraction();
}

float velm_native_slice_displacement(float velocity, std::uint32_t acceleration_bits) {
    const SimulationSlice* slice = native_time_current_slice();
    if (slice == nullptr) {
        return velocity;
    }
    const double f = slice->tick_fraction();
    const double a = std::bit_cast<float>(acceleration_bits);
    return static_cast<float>(a * 0.5 * f * (1.0 - f) + static_cast<double>(velocity) * f);
}

float velm_native_slice_angle_advance(float angle, std::uint32_t increment_bits) {
    const SimulationSlice* slice = native_time_current_slice();
    if (slice == nullptr) {
        return angle;
    }
    const double f = slice->tick_fraction();
    if (f == 1.0) {
        return angle;
    }
    const double i = std::bit_cast<float>(increment_bits);
    return static_cast<float>(std::remainder(static_cast<double>(angle) - i * f, 360.0) * f + i * 0.5 * f * (f + 1.0));
}

double velm_native_approach_coefficient(double per_tick_coefficient) {
    const SimulationSlice* slice = native_time_current_slice();
    if (slice == nullptr || whole_tick(*slice)) {
        return per_tick_coefficient;
    }
    if (!is_unit_interval(per_tick_coefficient)) {
        throw std::invalid_argument("Invalid native approach coefficient");
    }
    if (per_tick_coefficient == 1.0) {
        return 1.0;
    }
    return -std::expm1(slice->tick_fraction() * std::log1p(-per_tick_coefficient));
}

double velm_native_slice_retention(double per_tick_retention) {
    const SimulationSlice* slice = native_time_current_slice();
    if (slice == nullptr || whole_tick(*slice)) {
        return per_tick_retention;
    }
    if (!is_unit_interval(per_tick_retention)) {
        throw std::invalid_argument("Invalid native retention");
    }
    return std::pow(per_tick_retention, slice->tick_fraction());
}

double velm_native_capped_approach(double value, double rate, double cap) {
    const SimulationSlice* slice = native_time_current_slice();
    if (slice == nullptr || whole_tick(*slice)) {
        return value * rate;
    }
    return capped_step(value, rate, cap, slice->tick_fraction());
}

double velm_native_source_tick_approach(double current, double target, double per_tick_coefficient) {
    const SimulationSlice* slice = native_time_current_slice();
    if (slice == nullptr || slice->ends_source_tick()) {
        return current;
    }
    if (!std::isfinite(current) || !std::isfinite(target) || !is_unit_interval(per_tick_coefficient)) {
        throw std::invalid_argument("Invalid source-tick approach threshold");
    }
    const double left_of_tick = static_cast<double>(slice->tick_length - slice->offset - slice->duration) /
                                static_cast<double>(slice->tick_length);
    return std::pow(1.0 - per_tick_coefficient, left_of_tick) * (current - target) + target;
}

}  // namespace velm::native_time
