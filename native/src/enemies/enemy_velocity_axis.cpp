// The velocity record's share of the axis evaluation: two samples of section 15's kind 335, and the
// main case, whose sum follows the shapes of the speed, heading and pitch equations.

#include "enemy_velocity_axis.h"

#include "enemy_section_home.h"

#include "../float_bits.h"
#include "game/section03/object_pool.h"
#include "native/enemies/enemy_flight_sums.h"
#include "native/enemies/enemy_sums.h"
#include "native/slice_kinematics.h"

#include <bit>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace velm::native_enemy {

namespace enemy_velocity_axis {

constexpr std::uint32_t kHeadingOffset = game::section03::velm_object_work::kHeading;
constexpr std::uint32_t kPitchOffset = game::section03::velm_object_work::kPitch;
bool of_kind(const std::optional<Equation>& e, std::uint32_t kind) { return e && e->kind == kind; }

// The horizontal axes of a sum: x its imaginary part, z its real part.
double horizontal(std::int32_t axis, Complex sum) { return axis == 0 ? sum.imag() : sum.real(); }
double horizontal_pair(std::int32_t axis, Complex p, Complex q) { return horizontal(axis, (p + q) / 2.0); }
double heading_factor(std::int32_t axis, double heading) { return axis == 0 ? std::sin(heading) : std::cos(heading); }

Complex chirp(double theta, double delta, double c, double u, double a, double b) {
    return native_enemy_chirp_rotation_sum(theta, delta, c, u, a, b, native_enemy_rotation_sum);
}

double quadratic_angle(double q, double start, double rate, double second, double u) {
    return q * (start + rate * u + second * u * (u - 1.0) / 2.0);
}

// The angle terms of one component: start, rate and second amplitude of heading and pitch.
struct Angles {
    double h0 = 0.0, hr = 0.0, ha = 0.0;
    double p0 = 0.0, pr = 0.0, pa = 0.0;
};

AxisMotion two_samples(const EnemyVelocityRecord& v, double u, std::int32_t axis) {
    const auto i = static_cast<std::size_t>(axis);
    double d = 0.0;
    double b = 0.0;
    for (const EnemyVelocitySample& sample : v.samples[i]) {
        double s0 = sample.speed;
        double sd = 0.0;
        Angles a{sample.heading, 0.0, 0.0, sample.pitch, 0.0, 0.0};
        if (of_kind(sample.speed_equation, 18)) {
            s0 = sample.speed_equation->start;
            sd = sample.speed_equation->rate;
        }
        if (of_kind(sample.heading_equation, 19)) {
            a.h0 = sample.heading_equation->start;
            a.hr = sample.heading_equation->rate;
            a.ha = sample.heading_equation->amplitude2;
        }
        if (of_kind(sample.pitch_equation, 19)) {
            a.p0 = sample.pitch_equation->start;
            a.pr = sample.pitch_equation->rate;
            a.pa = sample.pitch_equation->amplitude2;
        }
        if (sample.three_dimensional == 0 && axis != 1) {
            a.p0 = a.pr = a.pa = 0.0;
        }
        const double s = sample.angle_constant;
        const double speed = s0 + sd * u;
        const double pitch = quadratic_angle(s, a.p0, a.pr, a.pa, u);
        const double heading = quadratic_angle(s, a.h0, a.hr, a.ha, u);
        if (axis == 1) {
            d -= chirp(s * a.p0, s * a.pr, s * a.pa, u, s0, sd).imag();
            b -= std::sin(pitch) * speed;
        } else {
            d += horizontal_pair(axis, chirp(s * (a.h0 - a.p0), s * (a.hr - a.pr), s * (a.ha - a.pa), u, s0, sd),
                                 chirp(s * (a.h0 + a.p0), s * (a.hr + a.pr), s * (a.ha + a.pa), u, s0, sd));
            b += speed * std::cos(pitch) * heading_factor(axis, heading);
        }
    }
    return {d, static_cast<float>(b)};
}

// A heading that turns by a sum of sines (kind 24 over a kind-19 operand) is the wave of its sum.
void rewrite_turning_sum(std::optional<Equation>& heading, Angles& a) {
    if (!of_kind(heading, 24) || !heading->operand_a || heading->operand_a->kind != 19) {
        return;
    }
    const Equation& b = *heading;
    const double h = b.scale * b.rate / 2.0;
    if (std::fabs(std::sin(h)) <= 1e-12) {
        return;
    }
    const Equation operand = *b.operand_a;
    Equation wave = b;
    wave.kind = 22;
    wave.amplitude = b.amplitude / (2.0 * std::sin(h));
    wave.phase = b.scale * b.phase + h - std::numbers::pi / 2.0;
    wave.bias = std::cos(b.scale * b.phase + h) * wave.amplitude + static_cast<double>(operand.start);
    wave.rate = b.scale * b.rate;
    wave.scale = 1.0;
    heading = wave;
    a.hr = operand.rate;
    a.ha = operand.amplitude2;
}

Complex sideband(const std::optional<Equation>& speed_wave, double theta, double beta, double psi, double omega,
                 double base_step, double u, double s0, double sd) {
    const auto term = [&](double angle, double step) {
        return speed_wave ? native_enemy_wave_speed_rotation_sum(angle, step + base_step, u, *speed_wave)
                          : native_enemy_rotation_sum(angle, step + base_step, u, s0, sd);
    };
    return native_enemy_sideband_sum(term, theta, beta, psi, omega, u);
}

AxisMotion main_case(const Period& r, const EnemyVelocityRecord& v, double u, std::int32_t axis, AxisMotion motion) {
    const auto i = static_cast<std::size_t>(axis);
    double s0 = v.speed[i];
    double sd = 0.0;
    Angles a{v.heading[i], 0.0, 0.0, v.pitch[i], 0.0, 0.0};
    const double q = v.angle_constant[i];
    const std::optional<Equation>& speed_eq = v.speed_equations[i];
    const std::optional<Equation>& pitch_eq = v.pitch_equations[i];
    double d = motion.displacement;
    double b = motion.velocity;
    if (speed_eq && speed_eq->address == static_cast<std::int32_t>(v.work + v.speed_offset[i]) &&
        speed_eq->kind == 18 && speed_eq->end == v.speed[i]) {
        s0 = speed_eq->start;
        sd = static_cast<double>(speed_eq->end) - static_cast<double>(speed_eq->start);
        const float w0 =
            (v.vertical[i] != 0 ? -speed_eq->start : speed_eq->start * v.scale[i]) * v.trigonometric_value[i];
        const native_time::KinematicStep step = native_time::native_time_kinematic_step(
            static_cast<double>(w0), static_cast<double>(v.velocity_value[i]) - static_cast<double>(w0), u);
        b = step.velocity;
        d = step.displacement;
    }
    const std::optional<Equation>& heading_eq = v.heading_equations[i];
    if (heading_eq && heading_eq->kind == 19 &&
        heading_eq->address == static_cast<std::int32_t>(v.work + kHeadingOffset) && heading_eq->end == v.heading[i]) {
        a.h0 = heading_eq->start;
        a.hr = heading_eq->rate;
        a.ha = heading_eq->amplitude2;
    }
    if (pitch_eq && pitch_eq->kind == 19 && pitch_eq->address == static_cast<std::int32_t>(v.work + kPitchOffset) &&
        pitch_eq->end == v.pitch[i]) {
        a.p0 = pitch_eq->start;
        a.pr = pitch_eq->rate;
        a.pa = pitch_eq->amplitude2;
    }
    if (a.hr == 0.0 && r.heading_change != 0.0f && v.heading[i] == r.heading_end) {
        a.h0 = r.heading_start;
        a.hr = r.heading_change;
    }
    std::optional<Equation> heading = heading_eq;
    rewrite_turning_sum(heading, a);
    const bool bs = of_kind(heading, 22);
    const bool be = of_kind(heading, 26);
    const bool cs = of_kind(pitch_eq, 22);
    const bool ce = of_kind(pitch_eq, 26);
    const bool as = of_kind(speed_eq, 20);
    const bool ae = of_kind(speed_eq, 30);
    const bool td = v.three_dimensional[i] != 0;
    const auto speed = [&](double at) { return s0 + sd * at; };

    if (axis == 1 && of_kind(speed_eq, 32)) {
        const double t = v.trigonometric_value[1];
        d = -t * (speed_eq->filtered_wave_sum(u) - speed_eq->bias2);
        b = -t * speed_eq->evaluate(u);
    } else if (be && cs && td) {
        const Equation& hb = *heading;
        const Equation& c = *pitch_eq;
        const MixedFlight flight{q * hb.bias,     q * (hb.start - hb.bias), hb.base,         q * c.bias,
                                 q * c.amplitude, c.scale * c.phase,        c.scale * c.rate};
        if (axis > 2) {
            throw std::logic_error("Invalid mixed enemy axis");
        }
        d = axis == 1 ? -native_enemy_mixed_angle_sum(flight, 0.0, 1.0, u, s0, sd).imag()
                      : horizontal_pair(axis, native_enemy_mixed_angle_sum(flight, 1.0, -1.0, u, s0, sd),
                                        native_enemy_mixed_angle_sum(flight, 1.0, 1.0, u, s0, sd));
        const double h = flight.heading_bias + flight.heading_amplitude * std::pow(flight.ratio, u);
        const double p = flight.pitch_bias + flight.pitch_amplitude * std::sin(flight.phase + flight.step * u);
        b = axis == 1 ? -std::sin(p) * speed(u) : std::cos(p) * speed(u) * heading_factor(axis, h);
    } else if (bs && !cs && axis != 1) {
        const Equation& hb = *heading;
        const ModulatedFlight flight{q * hb.bias,         td ? q * a.p0 : 0.0, q * hb.amplitude, 0.0,
                                     hb.scale * hb.phase, hb.scale * hb.rate,  q * a.hr};
        d = native_enemy_xyz_of_modulated_flight(flight, axis, u, s0, sd, native_enemy_rotation_sum);
        b = native_enemy_modulated_flight_velocity(flight, axis, u, s0, sd);
    } else if (cs && !bs && !be && (axis == 1 || td)) {
        const Equation& c = *pitch_eq;
        const ModulatedFlight flight{q * a.h0,          q * c.bias,       0.0,     q * c.amplitude,
                                     c.scale * c.phase, c.scale * c.rate, q * a.hr};
        const std::optional<Equation> speed_wave = as ? speed_eq : std::nullopt;
        if (axis > 2) {
            throw std::logic_error("Invalid enemy XYZ axis");
        }
        if (axis == 1) {
            d = -sideband(speed_wave, flight.pitch, flight.pitch_amplitude, flight.phase, flight.step, 0.0, u, s0, sd)
                     .imag();
        } else {
            d = horizontal_pair(axis,
                                sideband(speed_wave, flight.heading - flight.pitch, -flight.pitch_amplitude,
                                         flight.phase, flight.step, flight.heading_step, u, s0, sd),
                                sideband(speed_wave, flight.heading + flight.pitch, flight.pitch_amplitude,
                                         flight.phase, flight.step, flight.heading_step, u, s0, sd));
        }
        b = as ? native_enemy_modulated_flight_velocity(flight, axis, u, speed_eq->evaluate(u), 0.0)
               : native_enemy_modulated_flight_velocity(flight, axis, u, s0, sd);
    } else if (be && axis != 1 && !td) {
        const Equation& hb = *heading;
        const ExponentialFlight flight{0.0, 0.0, q * hb.bias, q * (hb.start - hb.bias), hb.base};
        d = axis == 0 ? native_enemy_exponential_angle_sum(flight, 0.0, 1.0, u, s0, sd).imag()
                      : (native_enemy_exponential_angle_sum(flight, 1.0, -1.0, u, s0, sd).real() +
                         native_enemy_exponential_angle_sum(flight, 1.0, 1.0, u, s0, sd).real()) /
                            2.0;
        const double e = flight.pitch_bias + flight.pitch_amplitude * std::pow(flight.ratio, u);
        b = (axis == 0 ? std::sin(e) : std::cos(e)) * speed(u);
    } else if (ae && !bs && !cs && !ce && !be) {
        const Equation& speed_e = *speed_eq;
        const auto sum = [&](double theta, double delta) {
            return native_enemy_decaying_rotation_sum(theta, delta, speed_e.base, u, speed_e.start);
        };
        const double s = speed_e.evaluate(u);
        if (axis == 1) {
            d = -sum(q * a.p0, q * a.pr).imag();
            b = -std::sin(q * (a.p0 + a.pr * u)) * s;
        } else if (td) {
            d = horizontal_pair(axis, sum(q * (a.h0 - a.p0), q * (a.hr - a.pr)),
                                sum(q * (a.h0 + a.p0), q * (a.hr + a.pr)));
            b = std::cos(q * (a.p0 + a.pr * u)) * s * heading_factor(axis, q * (a.h0 + a.hr * u));
        } else {
            d = horizontal(axis, sum(q * a.h0, q * a.hr));
            b = heading_factor(axis, q * (a.h0 + a.hr * u)) * s;
        }
    } else if (ce && (axis == 1 || td)) {
        const Equation& c = *pitch_eq;
        const ExponentialFlight flight{q * a.h0, q * a.hr, q * c.bias, q * (c.start - c.bias), c.base};
        d = native_enemy_xyz_of_exponential_flight(flight, axis, u, s0, sd);
        b = native_enemy_exponential_flight_velocity(flight, axis, u, s0, sd);
    } else if (as && !bs && !cs) {
        const Equation& speed_e = *speed_eq;
        const auto sum = [&](double theta, double delta) {
            return native_enemy_wave_speed_rotation_sum(theta, delta, u, speed_e);
        };
        const double s = speed_e.evaluate(u);
        if (axis == 1) {
            d = -sum(q * a.p0, q * a.pr).imag();
            b = -std::sin(q * (a.p0 + a.pr * u)) * s;
        } else if (td) {
            d = horizontal_pair(axis, sum(q * (a.h0 - a.p0), q * (a.hr - a.pr)),
                                sum(q * (a.h0 + a.p0), q * (a.hr + a.pr)));
            b = std::cos(q * (a.p0 + a.pr * u)) * s * heading_factor(axis, q * (a.h0 + a.hr * u));
        } else {
            d = horizontal(axis, sum(q * a.h0, q * a.hr));
            b = heading_factor(axis, q * (a.h0 + a.hr * u)) * s;
        }
    } else if (td && bs && cs) {
        const Equation& hb = *heading;
        const Equation& c = *pitch_eq;
        if (hb.phase == c.phase && hb.rate == c.rate && hb.scale == c.scale) {
            const ModulatedFlight flight{
                q * hb.bias,        q * c.bias, q * hb.amplitude, q * c.amplitude, hb.scale * hb.phase,
                hb.scale * hb.rate, 0.0};
            d = native_enemy_xyz_of_modulated_flight(flight, axis, u, s0, sd, native_enemy_rotation_sum);
            b = native_enemy_modulated_flight_velocity(flight, axis, u, s0, sd);
        } else {
            const DoubleModulation flight{q * hb.bias,         q * c.bias,         q * hb.amplitude,  q * c.amplitude,
                                          hb.scale * hb.phase, hb.scale * hb.rate, c.scale * c.phase, c.scale * c.rate};
            if (axis > 2) {
                throw std::logic_error("Invalid independent wave axis");
            }
            const auto sum = [&](double w1, double w2) {
                return native_enemy_double_modulation_sum(flight, w1, w2, u, s0, sd, native_enemy_rotation_sum);
            };
            d = axis == 1 ? -sum(0.0, 1.0).imag() : horizontal_pair(axis, sum(1.0, -1.0), sum(1.0, 1.0));
            const double h =
                flight.heading + flight.heading_amplitude * std::sin(flight.heading_phase + flight.heading_step * u);
            const double p =
                flight.pitch + flight.pitch_amplitude * std::sin(flight.pitch_phase + flight.pitch_step * u);
            b = axis == 1 ? -std::sin(p) * speed(u) : std::cos(p) * speed(u) * heading_factor(axis, h);
        }
    } else {
        const bool constant = axis == 1 ? (a.pr == 0.0 && a.pa == 0.0)
                                        : (a.hr == 0.0 && a.ha == 0.0 && (!td || (a.pr == 0.0 && a.pa == 0.0)));
        if (!constant) {
            const double pitch = quadratic_angle(q, a.p0, a.pr, a.pa, u);
            const double head = quadratic_angle(q, a.h0, a.hr, a.ha, u);
            if (axis == 1) {
                d = -chirp(q * a.p0, q * a.pr, q * a.pa, u, s0, sd).imag();
                b = -std::sin(pitch) * speed(u);
            } else if (td) {
                d = horizontal_pair(axis, chirp(q * (a.h0 + a.p0), q * (a.hr + a.pr), q * (a.ha + a.pa), u, s0, sd),
                                    chirp(q * (a.h0 - a.p0), q * (a.hr - a.pr), q * (a.ha - a.pa), u, s0, sd));
                b = std::cos(pitch) * speed(u) * heading_factor(axis, head);
            } else {
                d = horizontal(axis, chirp(q * a.h0, q * a.hr, q * a.ha, u, s0, sd));
                b = heading_factor(axis, head) * speed(u);
            }
        }
    }
    const double offset = v.velocity_offset[i];
    if (offset != 0.0) {
        d += u * offset;
        b += offset;
    }
    return {d, static_cast<float>(b)};
}

}  // namespace enemy_velocity_axis

std::optional<AxisMotion> native_enemy_velocity_axis_motion(const Period& record, double u, std::int32_t axis,
                                                            AxisMotion current) {
    using namespace enemy_velocity_axis;
    if (!record.velocity_record || record.velocity_record->work != record.identity.work || axis < 0 || axis > 2) {
        return std::nullopt;
    }
    const EnemyVelocityRecord& v = *record.velocity_record;
    const auto i = static_cast<std::size_t>(axis);
    const float velocity = record.end_velocity[i];
    if (native_enemy_sets_velocity_twice(record.identity) && v.samples[i].size() == 2 &&
        float_bits(v.samples[i][0].velocity_value + v.samples[i][1].velocity_value) == float_bits(velocity)) {
        return two_samples(v, u, axis);
    }
    if (v.calls[i] != 1 || float_bits(static_cast<float>(static_cast<double>(v.velocity_value[i]) +
                                                         v.velocity_offset[i])) != float_bits(velocity)) {
        return std::nullopt;
    }
    return main_case(record, v, u, axis, current);
}

}  // namespace velm::native_enemy
