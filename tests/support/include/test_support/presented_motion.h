#pragma once
// What the native minigame program presents of a minigame word a fraction t of a tick after the tick
// that left it, worked out here from the recorder's rules for the expressions the tick's steps
// build (never from the recorder itself). Each word is presented as its recorded value plus the
// change of its expression from t = 0 to t, summed and evaluated in double precision and rounded
// once to single; an angle's change is taken as its remainder by 360, and the sum is wrapped into
// [0, 360).
// - A tick sum (a stored word accumulating an increment each tick) of an increment whose degree in
//   time is unknown (it goes through a sine of a moving angle) is the 8-point Gauss-Legendre
//   integral of the increment from 0 to t, corrected by t times the gap between the increment at 1
//   and the integral at 1, so that the sum is exact at t = 1.
// - A camera's yaw turning after a target angle steps by a rate of the remaining gap a tick: a
//   recurrence x(k) = (1 - rate) x(k - 1) + rate target, the target brought within 180 of the yaw
//   first; with a target that moves in time, the recurrence's sum goes through the same integral.

#include <cmath>
#include <functional>

namespace test_support::presented_motion {

// The 8-point Gauss-Legendre rule on [0, x]: its abscissa pairs (1 - xi) x / 2 and (1 + xi) x / 2.
inline double integral(const std::function<double(double)>& f, double x) {
    constexpr double kXi[4] = {0.18343464249564980494, 0.52553240991632898582, 0.79666647741362673959,
                               0.96028985649753623168};
    constexpr double kWeight[4] = {0.36268378337836198297, 0.31370664587788728734, 0.22238103445337447054,
                                   0.10122853629037625915};
    double sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        sum += kWeight[i] * (f((1.0 - kXi[i]) * x / 2.0) + f((1.0 + kXi[i]) * x / 2.0));
    }
    return sum * x / 2.0;
}

// The sum of an increment over the ticks 1..t, extended to real t, for an increment whose degree
// in time is not known.
inline double tick_sum(const std::function<double(double)>& increment, double t) {
    return integral(increment, t) + t * (increment(1.0) - integral(increment, 1.0));
}

// x(t) - x(0) with x(t) = base + (f(t) - f(0)) for an angle (the difference taken by 360).
inline double angle_offset(double base, double change) { return base + std::remainder(change, 360.0); }
inline double wrapped(double angle) { return angle - std::floor(angle / 360.0) * 360.0; }

// A word the tick left at `at` that accumulates `increment` (constant in value) each tick, with the
// increment's degree unknown, presented at t: the offset of the accumulation from the tick's value.
inline float presented_sum(float at, double increment, double t) {
    const double base = at;
    const double sum = tick_sum([increment](double) { return increment; }, t);
    const double accumulated = base + sum;
    const double offset = base + (accumulated - base);
    return static_cast<float>(base + (offset - base));
}

// An angle the tick left at `at` after turning it by `step` (a constant of the tick), at t: the
// turn's sum (t + 1) step - step, as an angle offset twice (the stored word's and the frame's).
inline double facing_at(float at, double step, double t) {
    const double base = at;
    const double increment = std::remainder(step, 360.0);
    const double accumulated = base + ((t + 1.0) * increment - increment);
    return angle_offset(base, accumulated - base);
}
inline float presented_angle(float at, double step, double t) {
    const double base = at;
    return static_cast<float>(wrapped(angle_offset(base, facing_at(at, step, t) - base)));
}

// The yaw a camera's tick left at `yaw` while it turns after `target` (an angle in double as the
// tick's expressions give it at each t, not wrapped), at t. `target_moves`: the target's
// expression moves in time (a facing the tick turned), which takes the recurrence's general form.
inline float presented_yaw(float yaw, const std::function<double(double)>& target, bool target_moves, double t) {
    const double s = yaw;
    const double m0 = target(0.0);
    const double m1 = target(1.0);
    // The rate from the gap between the target at the next tick and the yaw, in single precision.
    const float gap = static_cast<float>(m1) - yaw;
    float r = gap - std::floor(gap / 360.0f) * 360.0f;
    if (r > 180.0f) {
        r = 360.0f - r;
    }
    const double rate = r <= 90.0f ? 1.0 / 15.0 : 1.0 / 30.0;
    // The target brought within 180 of the yaw, then following its own change.
    const double w = wrapped(m1 - s + 180.0) - 180.0;
    const double v = std::remainder(m1 - m0, 360.0);
    const auto follow = [&](double u) { return std::remainder(target(u) - m0, 360.0) + (w - v) + s; };
    const double a = 1.0 - rate;
    const auto addend = [&](double u) { return follow(u) * rate; };
    double x = s;
    if (t != 0.0) {
        const double growth = std::expm1(t * std::log(a)) / (a - 1.0);
        if (!target_moves) {
            x = s * std::pow(a, t) + growth * addend(0.0);
        } else {
            const auto decay = [&](double to) {
                return std::log(a) / (a - 1.0) *
                       integral([&](double u) { return std::pow(a, to - u) * addend(u); }, to);
            };
            x = decay(t) + std::pow(a, t) * s + (addend(1.0) - decay(1.0)) * growth;
        }
    }
    const double offset = angle_offset(s, x - s);
    return static_cast<float>(wrapped(yaw + std::remainder(offset - s, 360.0)));
}

}  // namespace test_support::presented_motion
