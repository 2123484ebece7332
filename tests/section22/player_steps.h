#pragma once
// A player's drive and coast as the race's steps make them, worked out here and never taken from
// the code: one tick in single precision as the drive or the coast, the course step, the steering
// step, the follower's step and the swing's step do it, and what the native minigame program
// presents of each word a fraction t of a tick after that tick, from the recorder's rules for the
// expressions those steps build (double precision, rounded once to single).
// - The lag climbs by 2 (a tick sum of a constant, the drive's bounded above by 40, the coast's
//   below by 0) and is held at 40, where the limit's store, a constant, ends its motion; a taken
//   press stores the swing's size untracked, or nothing.
// - The depth moves on by the tick sum of -(40 - lag), an increment that follows the lag's own
//   expression: of degree 1 while the lag climbs, its sum the Newton series over the ticks 0 and
//   1; constant 0 once the lag is held. A tick with an accepted press wrote no climbing lag: the
//   increment is constant, 40 less the lag the tick left or, where the press lowered it to the
//   swing's size, less the size of the swing the tick left (the drive read the swing before the
//   swing's step wrote it, and such a read takes the value the tick left).
// - The height's candidate store is not followed between ticks (nor the floor's and ceiling's
//   constants): it shows the tick's value.
// - An out player rocks about x by 0.3 a tick between 174 and 186 degrees around 180: a tick sum
//   of the angle sum's constants (180 + 0.3 + 180, by 360); the constant at either end stops it.
// - The swing moves by 4 a tick between -40 and 40, reversed by a taken press, and once the player
//   is out swings out and stops at the centre (a tick sum of 4 under its bounds of -40 and 40; the
//   end's constant and a swing at rest do not move); the lean about z, a third of the swing the
//   drive or the coast read before the swing's step wrote it, holds (presented_lean).
// - A player's burst, started in the tick the player went out, plays from time 3 by 3 a tick and
//   from time 60 lowers the player's shrink value by the step each tick, in double and stored as a
//   float: a tick sum of the step (the animation is longer than any race, so it never ends here).
// - The follower spins by the sum of 2 (40 - lag) taken as an angle, an increment of unknown degree
//   once the remainder by 360 is taken: its tick sum is the quadrature of presented_motion.h,
//   made exact at t = 1.

#include "test_support/presented_motion.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace section22_test::player_steps {

// The course's bounds and the vertical step's parameters.
constexpr float kFloor = 202.0f;
constexpr float kBandTop = 242.0f;
constexpr float kCeiling = 842.0f;
constexpr float kGoalFront = -4725.0f;
constexpr float kStandstill = 40.0f;
constexpr float kLagStep = 2.0f;
constexpr std::int32_t kRacePhase = 2;
constexpr std::int32_t kCoastPhase = 3;
constexpr float kHalfTurn = 180.0f;
constexpr float kRockStep = 0.3f;
constexpr float kRockTop = 186.0f;
constexpr float kRockBottom = 174.0f;
constexpr float kSwingStep = 4.0f;
constexpr float kSwingEnd = 40.0f;
constexpr float kLeanDivisor = 3.0f;
constexpr float kBurstAdvance = 3.0f;
constexpr float kShrinkFrom = 60.0f;

// An angle sum brought into [0, 360) by one step of 360.
inline float angle_sum(float angle, float delta) {
    const float sum = angle + delta;
    return sum >= 360.0f ? sum - 360.0f : sum < 0.0f ? sum + 360.0f : sum;
}

struct Player {
    float lag;
    float y;
    float z;
    // The follower's spin about z.
    float spin;
    // The rocking about x of a player who is out (burst stage not 0), and its direction.
    float rock;
    std::int32_t burst_stage;
    std::int32_t rock_rising;
    // The swing, its direction (1 rising) and the lean about z; the record's state (0 racing).
    float swing;
    std::int32_t swing_rising;
    float lean;
    std::int32_t state;
    // The shrink value of the player's burst, and the ticks the burst has played after its start.
    float shrink;
    std::int32_t burst_ticks;
};

// What a tick's steps take besides the player: the phase word, the mode word, the buttons newly
// pressed for the player and the course's two drive buttons, and the record's state at the swing's
// step (the finish check before it may have ended the race).
struct TickInput {
    std::int32_t phase;
    std::int32_t mode;
    std::uint16_t pressed;
    std::uint16_t first_button;
    std::uint16_t second_button;
    std::int32_t state_at_swing;
    // The burst's shrink step.
    double shrink_step;
};

struct Tick {
    Player before;
    Player after;
    // The tick coasted (phase 3 on) rather than drove.
    bool coasting;
    // A drive press was accepted; it lowered the lag to the swing's size.
    bool accepted;
    bool lowered;
    // The lag reached 40 in the tick and the limit's store held it there.
    bool lag_held;
    // The candidate depth lies in the goal zone, which the depth's stores there leave unfollowed.
    bool in_goal_zone;
    // The height fell into the ground band: the player is out.
    bool out;
    // The rocking moved by its step (not held at an end, the player out).
    bool rocking;
    // The swing moved by its step (not held at an end, not at rest).
    bool swinging;
    // The burst lowered the shrink value.
    bool shrunk;
};

inline Tick player_tick(const Player& before, const TickInput& in) {
    Tick tick{before, before, in.phase >= kCoastPhase, false, false, false, false, false, false, false, false};
    Player& p = tick.after;
    // The press acceptance, in the race only and only while racing.
    if (in.phase == kRacePhase && before.state == 0) {
        if (before.swing > 0.0f) {
            if ((in.pressed & in.first_button) != 0 && before.swing_rising == 1 && in.pressed == in.first_button) {
                p.swing_rising = 0;
                tick.accepted = true;
            }
        } else if (before.swing < 0.0f) {
            if ((in.pressed & in.second_button) != 0 && before.swing_rising == 0 && in.pressed == in.second_button) {
                p.swing_rising = 1;
                tick.accepted = true;
            }
        }
    }
    if (tick.accepted) {
        const float size = std::sqrt(before.swing * before.swing);
        if (before.lag > size) {
            p.lag = size;
            tick.lowered = true;
        }
    } else {
        p.lag = before.lag + kLagStep;
        if (p.lag >= kStandstill) {
            p.lag = kStandstill;
            tick.lag_held = true;
        }
    }
    // The vertical step by the phase and the mode word.
    const bool coasting = tick.coasting;
    const float divisor = coasting || in.mode != 0 ? 2.0f : 4.0f;
    const float sink = coasting ? 11.0f : in.mode != 0 ? 7.0f : 3.0f;
    const float drive = kStandstill - p.lag;
    const float ny = before.y + (drive / divisor - sink);
    const float nz = before.z - drive;
    tick.in_goal_zone = nz < kGoalFront;
    if (ny > kCeiling) {
        p.y = kCeiling;
    } else if (ny >= kFloor && ny <= kBandTop) {
        p.y = ny;
        tick.out = true;
    } else if (ny < kFloor) {
        p.y = kFloor;
    } else {
        p.y = ny;
    }
    p.z = nz;
    // The steering step (after the course step, so the burst stage is this tick's).
    float a = angle_sum(before.rock, kHalfTurn);
    if (tick.out && p.burst_stage == 0) {
        p.burst_stage = 1;
        p.burst_ticks = 0;
    } else if (p.burst_stage != 0) {
        // The burst's step after the player's: its time before this tick's advance.
        ++p.burst_ticks;
        if (kBurstAdvance * static_cast<float>(p.burst_ticks) >= kShrinkFrom) {
            p.shrink = static_cast<float>(static_cast<double>(before.shrink) - in.shrink_step);
            tick.shrunk = true;
        }
    }
    if (p.burst_stage != 0) {
        tick.rocking = true;
        if (p.rock_rising != 0) {
            a = angle_sum(a, kRockStep);
            if (a > kRockTop) {
                a = kRockTop;
                p.rock_rising = 0;
                tick.rocking = false;
            }
        } else {
            a = angle_sum(a, -kRockStep);
            if (a < kRockBottom) {
                a = kRockBottom;
                p.rock_rising = 1;
                tick.rocking = false;
            }
        }
    }
    p.rock = angle_sum(a, kHalfTurn);
    if (in.phase >= kRacePhase) {
        p.spin = angle_sum(before.spin, drive + drive);
    }
    // The player leans by the swing as the tick found it; the swing's step comes after.
    p.lean = angle_sum(0.0f, before.swing / kLeanDivisor);
    const bool racing = in.state_at_swing == 0;
    p.state = in.state_at_swing;
    if (p.swing_rising == 0 && (racing || before.swing != 0.0f)) {
        p.swing = before.swing - kSwingStep;
        tick.swinging = true;
        if ((racing || before.swing < 0.0f) && p.swing <= -kSwingEnd) {
            p.swing = -kSwingEnd;
            p.swing_rising = 1;
            tick.swinging = false;
        }
    } else if (p.swing_rising != 0 && (racing || before.swing != 0.0f)) {
        p.swing = before.swing + kSwingStep;
        tick.swinging = true;
        if ((racing || before.swing > 0.0f) && p.swing >= kSwingEnd) {
            p.swing = kSwingEnd;
            p.swing_rising = 0;
            tick.swinging = false;
        }
    }
    return tick;
}

// The sum over the ticks 1..t of an increment of degree 0 or 1 with the values y0 and y1 at the
// ticks 0 and 1: the Newton series C(t + 1, 1) y0 + C(t + 1, 2) (y1 - y0) - y0.
inline double tick_sum(double y0, double y1, double t) {
    double c = t + 1.0;
    double sum = c * y0;
    c = c * (t - 0.0) / 2.0;
    sum += c * (y1 - y0);
    return sum - y0;
}

// A word stored as its own value plus the tick sum `sum` (subtracted with `minus`), the tick
// having left `at`: the offset of the sum from the tick's value, added to it.
inline float presented(float at, double sum, bool minus) {
    const double base = at;
    const double accumulated = minus ? base - sum : base + sum;
    const double offset = base + (accumulated - base);
    return static_cast<float>(base + (offset - base));
}

// The lag's expression at t: L + the tick sum of 2.
inline double lag_at(const Tick& tick, double t) {
    const double base = tick.after.lag;
    const double accumulated = base + tick_sum(kLagStep, kLagStep, t);
    return base + (accumulated - base);
}

inline float presented_lag(const Tick& tick, double t) {
    if (tick.lag_held || tick.accepted) {
        return tick.after.lag;
    }
    // The drive's climbing store is bounded above by 40, the coast's below by 0.
    const double climbed = presented(tick.after.lag, tick_sum(kLagStep, kLagStep, t), false);
    return static_cast<float>(tick.coasting ? std::max(climbed, 0.0)
                                            : std::min(climbed, static_cast<double>(kStandstill)));
}

// The depth's increment where it is constant: 40 less the lag the increment reads.
inline double constant_drive(const Tick& tick) {
    const double lag = tick.lowered ? std::fabs(static_cast<double>(tick.after.swing)) : tick.after.lag;
    return static_cast<double>(kStandstill) - lag;
}

inline float presented_z(const Tick& tick, double t) {
    if (tick.lag_held || tick.in_goal_zone) {
        return tick.after.z;
    }
    if (tick.accepted) {
        const double drive = constant_drive(tick);
        return presented(tick.after.z, tick_sum(drive, drive, t), true);
    }
    const double y0 = static_cast<double>(kStandstill) - lag_at(tick, 0.0);
    const double y1 = static_cast<double>(kStandstill) - lag_at(tick, 1.0);
    return presented(tick.after.z, tick_sum(y0, y1, t), true);
}

inline float presented_y(const Tick& tick, double) { return tick.after.y; }

// The swing's expression at t: the tick's value plus or minus the tick sum of 4.
inline double swing_at(const Tick& tick, double t) {
    const double base = tick.after.swing;
    const double sum = tick_sum(kSwingStep, kSwingStep, t);
    const double accumulated = tick.after.swing_rising != 0 ? base + sum : base - sum;
    return base + (accumulated - base);
}

inline float presented_swing(const Tick& tick, double t) {
    if (!tick.swinging) {
        return tick.after.swing;
    }
    const double moved = swing_at(tick, t);
    return static_cast<float>(std::clamp(moved, -static_cast<double>(kSwingEnd), static_cast<double>(kSwingEnd)));
}

// The coast reads the swing before the swing's step writes it: the recorder keeps such a read at
// the value the tick left (its snapshot) instead of following the write, so the lean holds.
inline float presented_lean(const Tick& tick, double) { return tick.after.lean; }

inline float presented_shrink(const Tick& tick, double step, double t) {
    if (!tick.shrunk) {
        return tick.after.shrink;
    }
    return presented(tick.after.shrink, tick_sum(step, step, t), true);
}

inline float presented_rock(const Tick& tick, double t) {
    const double base = tick.after.rock;
    if (!tick.rocking) {
        return tick.after.rock;
    }
    const double step = tick.after.rock_rising != 0 ? kRockStep : -kRockStep;
    const double increment = std::remainder(((0.0 + kHalfTurn) + step) + kHalfTurn, 360.0);
    const double accumulated = base + tick_sum(increment, increment, t);
    const double offset = base + std::remainder(accumulated - base, 360.0);
    return static_cast<float>(test_support::presented_motion::wrapped(base + std::remainder(offset - base, 360.0)));
}

inline float presented_spin(const Tick& tick, double t) {
    const double base = tick.after.spin;
    if (tick.lag_held) {
        return tick.after.spin;
    }
    if (tick.accepted) {
        const double drive = constant_drive(tick);
        const double increment = std::remainder(drive + drive, 360.0);
        const double accumulated = base + tick_sum(increment, increment, t);
        const double offset = base + std::remainder(accumulated - base, 360.0);
        return static_cast<float>(test_support::presented_motion::wrapped(base + std::remainder(offset - base, 360.0)));
    }
    const auto increment = [&](double u) {
        const double drive = static_cast<double>(kStandstill) - lag_at(tick, u);
        return std::remainder(drive + drive, 360.0);
    };
    const double accumulated = base + test_support::presented_motion::tick_sum(increment, t);
    const double offset = base + std::remainder(accumulated - base, 360.0);
    return static_cast<float>(test_support::presented_motion::wrapped(base + std::remainder(offset - base, 360.0)));
}

}  // namespace section22_test::player_steps
