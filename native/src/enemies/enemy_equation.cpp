// The evaluation of every equation kind, and the two closed-form sums some kinds rest on.

#include "native/enemies/enemy_equation.h"

#include "native/enemies/enemy_period.h"

#include <algorithm>
#include <cmath>

namespace velm::native_enemy {

namespace {

const double kEquationPi = std::acos(-1.0);

double enemy_operand_at(const std::shared_ptr<const Equation>& operand, double u) {
    return static_cast<double>(operand->evaluate(u));
}

float enemy_wrapped(double value) { return native_enemy_wrap360(static_cast<float>(value)); }

// The sum of base^k over the ticks of a fraction u: k = 1..u with `from_one`, else k = 0..u - 1.
double enemy_geometric_ticks(double base, double u, bool from_one) {
    if (base == 1.0) {
        return u;
    }
    if (base <= 0.0) {
        return 0.0;
    }
    const double sum = -std::expm1(u * std::log(base));
    return from_one ? sum * base / (1.0 - base) : sum / (1.0 - base);
}

// A wave whose amplitude changes by a step a tick. The product of the sine and an amplitude that
// moves along the tick bulges past the tick's ends wherever the amplitude's step is not small
// beside the sine's (near a peak, or once the amplitude is small), values the game never shows:
// where the sine does not turn inside the tick the frames take the sine's own shape from one end
// to the other; where it turns they follow the product, held within the two ends and the turn.
float enemy_shrinking_wave(const Equation& e, double u) {
    const auto angle = [&](double at) { return e.scale * (e.phase + at * e.rate); };
    const auto wave = [&](double at) { return std::sin(angle(at)) * (at * e.amplitude2 + e.amplitude) + e.bias; };
    const double start = wave(0.0);
    const double end = e.end;
    const double first = angle(0.0);
    const double last = angle(1.0);
    // The sine turns at a quarter turn and every half turn after it. A turn that falls on a tick (a
    // peak on a whole number of degrees, within the rounding of its angle) is the tick's end.
    constexpr double kOnTheTick = 1e-9;
    const double from = std::ceil((std::min(first, last) - kEquationPi / 2.0) / kEquationPi);
    const double to = std::floor((std::max(first, last) - kEquationPi / 2.0) / kEquationPi);
    if (!(to - from < 2.0)) {
        // Faster than half a turn a tick (or not a number): no tick's ends bound the wave.
        return static_cast<float>(wave(u));
    }
    double low = std::min(start, end);
    double high = std::max(start, end);
    bool turns = false;
    for (double k = from; k <= to && last != first; k += 1.0) {
        const double at = (kEquationPi / 2.0 + k * kEquationPi - first) / (last - first);
        if (at > kOnTheTick && at < 1.0 - kOnTheTick) {
            turns = true;
            low = std::min(low, wave(at));
            high = std::max(high, wave(at));
        }
    }
    const double rise = std::sin(last) - std::sin(first);
    if (!turns && rise != 0.0) {
        return static_cast<float>(start + (end - start) * ((std::sin(angle(u)) - std::sin(first)) / rise));
    }
    return static_cast<float>(std::clamp(wave(u), low, high));
}

double enemy_reference_axis(const Equation& e, double u, std::int32_t axis) {
    return static_cast<double>(native_enemy_axis_value(*e.reference, u, axis).position);
}

}  // namespace

float native_enemy_wrap360(float x) {
    float r = std::fmod(x, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    return r;
}

double native_enemy_mirror_angle(double x) {
    if (x > 90.0 && x <= 180.0) {
        return 180.0 - x;
    }
    if (x > 180.0 && x < 270.0) {
        return 540.0 - x;
    }
    return x;
}

Equation native_enemy_constant_equation(std::int32_t address, float value) {
    Equation e;
    e.address = address;
    e.kind = 18;
    e.start = value;
    e.end = value;
    return e;
}

Complex native_enemy_rotation_sum(double theta, double delta, double u, double a, double b) {
    if (u == 0.0) {
        return {};
    }
    delta = std::remainder(delta, 2.0 * kEquationPi);
    const double phi = theta + (u + 1.0) * delta / 2.0;
    double d = 0.0;
    double e = 0.0;
    if (std::fabs(delta) < 1e-4) {
        const double f = u * u;
        const double g = 7.0 - 10.0 * f + 3.0 * f * f;
        const double h = delta * delta;
        e = (g * delta * h / 1440.0 + (1.0 - f) * delta / 12.0) * u;
        d = (g * (h * h) / 5760.0 + (1.0 - f) * h / 24.0 + 1.0) * u;
    } else {
        const double half = delta / 2.0;
        const double sin_half = std::sin(half);
        d = std::sin(half * u) / sin_half;
        e = (std::cos(half * u) * u * sin_half - std::cos(half) * std::sin(half * u)) / (2.0 * (sin_half * sin_half));
    }
    const double p = ((u + 1.0) * b / 2.0 + a) * d;
    const double q = -b * e;
    return {p * std::cos(phi) - q * std::sin(phi), p * std::sin(phi) + q * std::cos(phi)};
}

double Equation::filtered_wave_sum(double u) const {
    const double theta0 = scale * phase;
    const double omega = scale * rate;
    if (base == 0.0) {
        return amplitude * std::sin(u * omega + theta0) + bias +
               (bias2 - bias - amplitude * std::sin(theta0)) * (1.0 - u);
    }
    const double g = std::pow(base, u);
    const double cos_w = std::cos(omega);
    const double sin_w = std::sin(omega);
    const double cos_uw = std::cos(u * omega);
    const double sin_uw = std::sin(u * omega);
    const Complex numerator{cos_w * (g - cos_uw) + sin_w * sin_uw, sin_w * (g - cos_uw) - cos_w * sin_uw};
    const Complex q = numerator / Complex{base - cos_w, -sin_w};
    return (q.real() * std::sin(theta0) + q.imag() * std::cos(theta0)) * (1.0 - base) * amplitude + (bias2 - bias) * g +
           bias;
}

float Equation::evaluate(double u) const {
    if (u == 1.0) {
        return end;
    }
    const double phi = phase + u * rate;
    const double off = bias;
    const double a = amplitude;
    const double s = scale;
    switch (kind) {
        case 0:
            return static_cast<float>(enemy_reference_axis(*this, u + time_offset, 1) + off + a * std::sin(s * phi));
        case 1:
            return enemy_wrapped(a * std::cos(s * phi) + off);
        case 2:
            return static_cast<float>((phi < 24.0 ? phi : 48.0 - phi) / 24.0);
        case 3:
            return enemy_wrapped(std::atan2(off - enemy_operand_at(operand_a, u), a - enemy_operand_at(operand_b, u)) /
                                 s);
        case 4:
            return enemy_wrapped(
                std::atan2(bias2 - enemy_operand_at(operand_c, u),
                           std::hypot(off - enemy_operand_at(operand_a, u), a - enemy_operand_at(operand_b, u))) *
                pitch_factor / s);
        case 5:
            if (phi <= switch_point) {
                return static_cast<float>(a * std::sin(s * phi) + off);
            }
            return static_cast<float>(amplitude2 * std::sin(s * (phi - switch_shift)) + bias2);
        case 6:
            return enemy_wrapped(
                std::atan2(off - enemy_operand_at(operand_a, u - 1.0), a - enemy_operand_at(operand_b, u - 1.0)) / s);
        case 7:
            return static_cast<float>(native_enemy_mirror_angle(enemy_operand_at(operand_a, u)));
        case 8:
            return enemy_shrinking_wave(*this, u);
        case 9: {
            const double now = operand_a ? enemy_operand_at(operand_a, u) : off;
            const double first = operand_a ? enemy_operand_at(operand_a, 0.0) : off;
            const double d = phase;
            return static_cast<float>((static_cast<double>(start) - (std::cos(kEquationPi * d) * a + first)) *
                                          (1.0 - u) +
                                      std::cos(kEquationPi * (d + u)) * (u * amplitude2 + a) + now);
        }
        case 10: {
            const double angle = s * enemy_operand_at(operand_a, u);
            return static_cast<float>(
                enemy_operand_at(operand_b, u) * (selector != 0 ? std::cos(angle) : std::sin(angle)) + off);
        }
        case 11:
            return static_cast<float>(start + native_enemy_rotation_sum(s * phase, s * rate, u, a, 0.0).imag());
        case 12:
            return enemy_wrapped(start + native_enemy_rotation_sum(s * phase, s * rate, u, a, 0.0).imag());
        case 13:
            return enemy_wrapped(start + u * off + a * enemy_geometric_ticks(base, u, true));
        case 14:
            return static_cast<float>(off + a * enemy_operand_at(operand_a, u));
        case 15:
            return static_cast<float>(off + a * std::max(0.0, phi));
        case 16: {
            const double b = static_cast<float>(std::sin(s * phi));
            return static_cast<float>((b * a < 0.0 ? bias2 : off) - std::fabs(b * a));
        }
        case 17:
            return static_cast<float>(enemy_reference_axis(*this, u, selector));
        case 20:
            return static_cast<float>(a * std::sin(s * phi) + off);
        case 21:
            return static_cast<float>(a * std::cos(s * phi) + off);
        case 22:
            return enemy_wrapped(a * std::sin(s * phi) + off);
        case 23:
            return static_cast<float>(std::fabs(static_cast<double>(static_cast<float>(a * std::sin(s * phi)))) + off);
        case 24:
            return enemy_wrapped(enemy_operand_at(operand_a, u) +
                                 native_enemy_rotation_sum(s * phase, s * rate, u, a, 0.0).imag());
        case 25:
            return static_cast<float>(std::pow(base, u) * (start - off) + off);
        case 26:
            return enemy_wrapped(std::pow(base, u) * (start - off) + off);
        case 27: {
            const double c = phi > upper_clamp ? upper_clamp : (phi < lower_clamp ? lower_clamp : phi);
            return static_cast<float>(c + off);
        }
        case 28:
        case 29: {
            const double g = static_cast<double>(static_cast<float>(std::sin(s * phi) * switch_point)) * switch_shift;
            return static_cast<float>(off + a * (kind == 28 ? std::sin(g) : std::cos(g)));
        }
        case 30:
            return static_cast<float>(std::pow(base, u) * start);
        case 31: {
            const double b = enemy_operand_at(operand_a, u);
            return static_cast<float>((off - b) * enemy_operand_at(operand_b, u) + b);
        }
        case 32:
            return static_cast<float>(filtered_wave_sum(u) - filtered_wave_sum(u - 1.0));
        case 33:
            return enemy_wrapped(start + rate * enemy_geometric_ticks(base, u, false));
        case 34:
            return static_cast<float>(off + a * std::sin(s * enemy_operand_at(operand_a, u)));
        case 35:
            return static_cast<float>(off + a * std::cos(s * enemy_operand_at(operand_a, u)));
        case 36: {
            // The ease leaves and meets each tick at half a unit a tick, so that a shake's frames
            // join the next tick's smoothly; near the end that slope carries the curve past the
            // game's value, and a frame must never show what the game does not reach: the value
            // holds between the tick's two ends.
            const double c = std::cos(kEquationPi * u);
            const double eased = ((1.0 - c) * (phase / 2.0 + 0.25 - u / 2.0) + u / 2.0) * a + start;
            const double low = std::min(start, end);
            const double high = std::max(start, end);
            return static_cast<float>(std::clamp(eased, low, high));
        }
        default: {
            // At u = 0 a line is its start: the sum would turn a start of -0 into +0 (-0 + 0 is
            // +0), as when a field the game left on -0 starts a line from there.
            if (u == 0.0) {
                return kind == 19 ? native_enemy_wrap360(start) : start;
            }
            const double value = start + u * rate + amplitude2 * u * (u - 1.0) / 2.0;
            return kind == 19 ? enemy_wrapped(value) : static_cast<float>(value);
        }
    }
}

}  // namespace velm::native_enemy
