#pragma once
// The flights whose angles follow a geometric law: the series of rotation-and-growth sums behind
// them, their axes, and the velocity components of the flights at a fraction of the tick.

#include "native/enemies/enemy_sums.h"

#include <cstdint>

namespace velm::native_enemy {

// pitch(k) = pitch_bias + pitch_amplitude·ratio^k, heading(k) = heading + heading_step·k.
struct ExponentialFlight {
    double heading = 0.0;
    double heading_step = 0.0;
    double pitch_bias = 0.0;
    double pitch_amplitude = 0.0;
    double ratio = 0.0;
};

// heading(k) = heading_bias + heading_amplitude·ratio^k, pitch(k) = pitch_bias + pitch_amplitude·sin(phase + step·k).
struct MixedFlight {
    double heading_bias = 0.0;
    double heading_amplitude = 0.0;
    double ratio = 0.0;
    double pitch_bias = 0.0;
    double pitch_amplitude = 0.0;
    double phase = 0.0;
    double step = 0.0;
};

// Σ_{k=1..u} (a + b·k)·e^{i(w1·heading(k) + w2·pitch(k))}.
Complex native_enemy_exponential_angle_sum(const ExponentialFlight& flight, double w1, double w2, double u, double a,
                                           double b);
Complex native_enemy_mixed_angle_sum(const MixedFlight& flight, double w1, double w2, double u, double a, double b);

// One axis of Σ (a + b·k)·(sin heading·cos pitch, −sin pitch, cos heading·cos pitch).
double native_enemy_xyz_of_exponential_flight(const ExponentialFlight& flight, std::int32_t axis, double u, double a,
                                              double b);

// The velocity component at u of a flight with speed a + b·u.
double native_enemy_modulated_flight_velocity(const ModulatedFlight& flight, std::int32_t axis, double u, double a,
                                              double b);
double native_enemy_exponential_flight_velocity(const ExponentialFlight& flight, std::int32_t axis, double u, double a,
                                                double b);

}  // namespace velm::native_enemy
