#pragma once
// One time function of one guest float over an enemy's game tick: what the enemy's routine stored,
// as a kind code and coefficients that give the value at any fraction u of the tick, with the
// game's own stored value at u = 1.

#include <complex>
#include <cstdint>
#include <memory>

namespace velm::native_enemy {

struct Period;

struct Equation {
    std::int32_t address = 0;
    std::uint32_t kind = 0;
    float start = 0.0f;
    // Also the equation's identity: it is current only while the guest word holds these bits.
    float end = 0.0f;
    double phase = 0.0;
    double rate = 0.0;
    double amplitude = 0.0;
    double scale = 0.0;
    double bias = 0.0;
    double base = 0.0;
    double amplitude2 = 0.0;
    double bias2 = 0.0;
    float latest = 0.0f;
    double switch_point = 0.0;
    double switch_shift = 0.0;
    double lower_clamp = 0.0;
    double upper_clamp = 100.0;
    double pitch_factor = -1.0;
    double time_offset = 0.0;
    std::shared_ptr<const Equation> operand_a;
    std::shared_ptr<const Equation> operand_b;
    std::shared_ptr<const Equation> operand_c;
    std::shared_ptr<const Period> reference;
    std::int32_t selector = 0;

    // The value at fraction u; exactly `end` at u = 1 whatever the kind.
    float evaluate(double u) const;
    // F(u) of a value that approaches the wave A·sin(s·(phase + k·rate)) + bias by the ratio `base`
    // each tick, starting from bias2.
    double filtered_wave_sum(double u) const;
};

// The equation of a float the routine left alone: its current bits at both ends.
Equation native_enemy_constant_equation(std::int32_t address, float value);

using Complex = std::complex<double>;

// Σ_{k=1..u} (a + b·k)·e^{i(θ + k·δ)}, continued to fractional u.
Complex native_enemy_rotation_sum(double theta, double delta, double u, double a, double b);

// Reduced into [0, 360) in single precision, as the game's routines wrap their angles.
float native_enemy_wrap360(float x);
// The angle mirrored about the vertical the way the game folds a turn past 90 degrees.
double native_enemy_mirror_angle(double x);

}  // namespace velm::native_enemy
