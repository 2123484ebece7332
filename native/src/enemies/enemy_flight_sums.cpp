#include "native/enemies/enemy_flight_sums.h"

#include <cmath>
#include <stdexcept>

namespace velm::native_enemy {

namespace {

constexpr std::int32_t kFlightSeriesTerms = 48;
constexpr double kFlightSeriesEnd = 1e-22;
constexpr double kFlightAmplitudeLimit = 3.142;
constexpr Complex kFlightI{0.0, 1.0};

Complex flight_unit(double angle) { return {std::cos(angle), std::sin(angle)}; }

bool flight_outside(double u, double ratio, double amplitude) {
    return u < 0.0 || u > 1.0 || ratio <= 0.0 || ratio >= 1.0 || std::fabs(amplitude) > kFlightAmplitudeLimit;
}

// Σ_n c_n·term(n) for c_n = (i·x)^n/n!, up to the term after which c_{n+1} is negligible.
template <typename Term>
Complex flight_exponential_series(double x, Term&& term) {
    Complex sum{};
    Complex c = 1.0;
    for (std::int32_t n = 0; n < kFlightSeriesTerms; ++n) {
        sum += c * term(n);
        c *= kFlightI * x / static_cast<double>(n + 1);
        if (std::abs(c) < kFlightSeriesEnd) {
            break;
        }
    }
    return sum;
}

double flight_horizontal(std::int32_t axis, Complex p, Complex q) {
    return axis == 0 ? (p.imag() + q.imag()) / 2.0 : (p.real() + q.real()) / 2.0;
}

double flight_velocity(std::int32_t axis, double speed, double heading, double pitch) {
    if (axis == 1) {
        return -speed * std::sin(pitch);
    }
    return speed * std::cos(pitch) * (axis == 0 ? std::sin(heading) : std::cos(heading));
}

}  // namespace

Complex native_enemy_exponential_angle_sum(const ExponentialFlight& flight, double w1, double w2, double u, double a,
                                           double b) {
    if (u == 0.0) {
        return {};
    }
    if (flight_outside(u, flight.ratio, flight.pitch_amplitude)) {
        throw std::logic_error("Unreviewed exponential enemy pitch");
    }
    const double log_ratio = std::log(flight.ratio);
    const Complex sum = flight_exponential_series(w2 * flight.pitch_amplitude, [&](std::int32_t n) {
        return native_enemy_spiral_sum({n * log_ratio, w1 * flight.heading_step}, u, a, b);
    });
    return flight_unit(w1 * flight.heading + w2 * flight.pitch_bias) * sum;
}

Complex native_enemy_mixed_angle_sum(const MixedFlight& flight, double w1, double w2, double u, double a, double b) {
    if (u == 0.0) {
        return {};
    }
    if (flight_outside(u, flight.ratio, flight.heading_amplitude)) {
        throw std::logic_error("Unreviewed mixed enemy angular projection");
    }
    const double beta = w2 * flight.pitch_amplitude;
    std::array<double, 17> bessel{};
    for (std::int32_t m = 0; m <= 16; ++m) {
        bessel[m] = native_enemy_bessel_j(m, beta);
    }
    const double log_ratio = std::log(flight.ratio);
    const Complex sum = flight_exponential_series(w1 * flight.heading_amplitude, [&](std::int32_t n) {
        const double growth = n * log_ratio;
        Complex t = bessel[0] * native_enemy_spiral_sum({growth, 0.0}, u, a, b);
        for (std::int32_t m = 1; m <= 16; ++m) {
            const double sign = m % 2 == 0 ? 1.0 : -1.0;
            t += bessel[m] *
                 (flight_unit(m * flight.phase) * native_enemy_spiral_sum({growth, m * flight.step}, u, a, b) +
                  sign * flight_unit(-m * flight.phase) * native_enemy_spiral_sum({growth, -m * flight.step}, u, a, b));
        }
        return t;
    });
    return flight_unit(w1 * flight.heading_bias + w2 * flight.pitch_bias) * sum;
}

double native_enemy_xyz_of_exponential_flight(const ExponentialFlight& flight, std::int32_t axis, double u, double a,
                                              double b) {
    if (axis == 1) {
        return -native_enemy_exponential_angle_sum(flight, 0.0, 1.0, u, a, b).imag();
    }
    if (axis > 2) {
        throw std::logic_error("Invalid exponential enemy axis");
    }
    return flight_horizontal(axis, native_enemy_exponential_angle_sum(flight, 1.0, -1.0, u, a, b),
                             native_enemy_exponential_angle_sum(flight, 1.0, 1.0, u, a, b));
}

double native_enemy_modulated_flight_velocity(const ModulatedFlight& flight, std::int32_t axis, double u, double a,
                                              double b) {
    if (axis > 2) {
        throw std::logic_error("Invalid enemy XYZ axis");
    }
    const double d = std::sin(flight.step * u + flight.phase);
    const double pitch = flight.pitch + flight.pitch_amplitude * d;
    const double heading = flight.heading + flight.heading_step * u + flight.heading_amplitude * d;
    return flight_velocity(axis, a + b * u, heading, pitch);
}

double native_enemy_exponential_flight_velocity(const ExponentialFlight& flight, std::int32_t axis, double u, double a,
                                                double b) {
    if (axis > 2) {
        throw std::logic_error("Invalid exponential enemy axis");
    }
    const double pitch = flight.pitch_bias + flight.pitch_amplitude * std::pow(flight.ratio, u);
    const double heading = flight.heading + flight.heading_step * u;
    return flight_velocity(axis, a + b * u, heading, pitch);
}

}  // namespace velm::native_enemy
