#pragma once
// Closed forms of the displacement an enemy makes by a per-tick step along a direction that turns:
// sums over the ticks k = 1..u, continued smoothly to fractional u and equal to the explicit sums
// at integer u. Every sum is a complex number whose parts the callers map onto the game's axes.

#include "native/enemies/enemy_equation.h"
#include "native/function_ref.h"

#include <array>
#include <cstdint>

namespace velm::native_enemy {

// A rotation sum of the shape of native_enemy_rotation_sum: (θ, δ, u, a, b).
using RotationSum = Complex (*)(double theta, double delta, double u, double a, double b);

// Σ (a + b·k)·e^{i(θ + k·δ + c·k(k − 1)/2)}; `rotation` is the plain sum used when c is 0.
Complex native_enemy_chirp_rotation_sum(double theta, double delta, double c, double u, double a, double b,
                                        RotationSum rotation);
// Σ_{k=1..n} (b + c·k)·e^{k·z}.
Complex native_enemy_spiral_sum(Complex z, double n, double b, double c);
// Σ m·base^k·e^{i(θ + k·δ)}.
Complex native_enemy_decaying_rotation_sum(double theta, double delta, double base, double u, double m);
// Σ (off + A·sin(g + k·l))·e^{i(θ + k·δ)}.
Complex native_enemy_wave_speed_rotation_sum(double theta, double delta, double u, double g, double l, double amplitude,
                                             double bias);
// As above with the speed of each tick given by a sine equation (its phase, rate, A, s and bias).
Complex native_enemy_wave_speed_rotation_sum(double theta, double delta, double u, const Equation& speed);

// J_n(x) for |x| ≤ π; beyond that the series is not trusted and the call throws.
double native_enemy_bessel_j(std::int32_t n, double x);

// F(θ', Ω'): the rotation sum of one sideband, at its angle and step.
using SidebandTerm = native_time::FunctionRef<Complex(double theta, double step)>;
// Σ_{n=-16..16} J_n(β)·F(θ + n·ψ, n·Ω): a step whose angle is modulated by β·sin(ψ + Ω·k).
Complex native_enemy_sideband_sum(SidebandTerm term, double theta, double beta, double psi, double omega, double u);

// A flight whose heading and pitch swing by one sine together: heading(k) = θ1 + Δ·k + β1·sin(ψ + Ω·k),
// pitch(k) = θ2 + β2·sin(ψ + Ω·k).
struct ModulatedFlight {
    double heading = 0.0;
    double pitch = 0.0;
    double heading_amplitude = 0.0;
    double pitch_amplitude = 0.0;
    double phase = 0.0;
    double step = 0.0;
    double heading_step = 0.0;
};

// One axis of Σ (a + b·k)·(sin heading·cos pitch, −sin pitch, cos heading·cos pitch).
double native_enemy_xyz_of_modulated_flight(const ModulatedFlight& flight, std::int32_t axis, double u, double a,
                                            double b, RotationSum rotation);

// The sideband numbers 0, +1, −1, +2, −2, ..., +16, −16.
inline constexpr std::int32_t kSidebandCount = 33;
constexpr std::int32_t native_enemy_sideband_number(std::int32_t i) { return i % 2 == 1 ? (i + 1) / 2 : -i / 2; }

using SidebandTable = std::array<std::array<Complex, kSidebandCount>, kSidebandCount>;
// F(0, n(j)·ω2 + n(i)·ω1, u, a, b) at [i][j], from this thread's cache of the last four tables.
const SidebandTable& native_enemy_sideband_table(double omega1, double omega2, double u, double a, double b,
                                                 RotationSum rotation);

// A flight whose heading and pitch each swing by a sine of their own.
struct DoubleModulation {
    double heading = 0.0;
    double pitch = 0.0;
    double heading_amplitude = 0.0;
    double pitch_amplitude = 0.0;
    double heading_phase = 0.0;
    double heading_step = 0.0;
    double pitch_phase = 0.0;
    double pitch_step = 0.0;
};

using JacobiAngerTable = std::array<Complex, kSidebandCount>;
// The coefficients c_n of e^{iβ·sin(x + ψ)} = Σ c_n·e^{inx}, in the sideband order.
JacobiAngerTable native_enemy_jacobi_anger_table(double beta, double psi);
// Σ_{k=1..u} (a + b·k)·e^{i(w1·heading(k) + w2·pitch(k))}.
Complex native_enemy_double_modulation_sum(const DoubleModulation& flight, double w1, double w2, double u, double a,
                                           double b, RotationSum rotation);

}  // namespace velm::native_enemy
