#pragma once
// The cameras' zoom at the race's start as its steps make it, worked out here and never taken from
// the code: one tick in single precision as the zoom does it in the last 40 ticks of phase 0, and
// what the native minigame program presents of the distance and the pitch a fraction t of a tick
// after that tick, from the recorder's rules (double precision, rounded once to single).
// - The distance closes by the tick sum of 10 above its bound of 300, the pitch by the tick sum of
//   -1 as an angle above its bound of 10; each stays at its bound once it got there.
// - A tick whose limit stored the bound's constant ends that word's motion until the next tick.

#include "player_steps.h"
#include "test_support/presented_motion.h"

#include <algorithm>

namespace section22_test::zoom_steps {

// The entry's start values and the zoom's steps and limits.
constexpr float kStartDistance = 670.0f;
constexpr float kStartPitch = 40.0f;
constexpr float kDistanceStep = 10.0f;
constexpr float kPitchStep = -1.0f;
constexpr float kNearest = 300.0f;
constexpr float kLowestPitch = 10.0f;

struct Camera {
    float distance;
    float pitch;
};

struct Tick {
    Camera after;
    // The tick stepped the camera (a closing tick of phase 0).
    bool closing;
    // The limits stored their constants in the tick.
    bool distance_limited;
    bool pitch_limited;
};

inline Tick zoom_tick(const Camera& before, bool closing) {
    Tick tick{before, closing, false, false};
    Camera& c = tick.after;
    if (closing) {
        c.distance = before.distance - kDistanceStep;
        c.pitch = player_steps::angle_sum(before.pitch, kPitchStep);
    }
    if (c.pitch < kLowestPitch) {
        c.pitch = kLowestPitch;
        tick.pitch_limited = true;
    }
    if (c.distance < kNearest) {
        c.distance = kNearest;
        tick.distance_limited = true;
    }
    return tick;
}

inline float presented_distance(const Tick& tick, double t) {
    if (!tick.closing || tick.distance_limited || tick.after.distance <= kNearest) {
        return tick.after.distance;
    }
    const double moved =
        player_steps::presented(tick.after.distance, player_steps::tick_sum(kDistanceStep, kDistanceStep, t), true);
    return static_cast<float>(std::max(moved, static_cast<double>(kNearest)));
}

inline float presented_pitch(const Tick& tick, double t) {
    if (!tick.closing || tick.pitch_limited || tick.after.pitch <= kLowestPitch) {
        return tick.after.pitch;
    }
    const double base = tick.after.pitch;
    const double accumulated = base + player_steps::tick_sum(kPitchStep, kPitchStep, t);
    const double offset = base + std::remainder(accumulated - base, 360.0);
    const double shown = std::max(base + std::remainder(offset - base, 360.0), static_cast<double>(kLowestPitch));
    return static_cast<float>(test_support::presented_motion::wrapped(shown));
}

}  // namespace section22_test::zoom_steps
