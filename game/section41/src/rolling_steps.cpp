// The rolling kinds' shared steps.
#include "rolling_steps.h"

#include "game/section41/rolling_chaser.h"
#include "game/stage_overlays/slot_b_frame.h"

using namespace game::stage_overlays;

namespace rolling_steps {

constexpr float kRideHeight = 110.0f;
constexpr float kGroundBelow = -115.0f;
constexpr float kRollStartSpeed = 10.0f;
constexpr float kDropGravity = 4.0f;
constexpr std::int16_t kLandings = 4;
constexpr float kTurnStep = 15.0f;
constexpr float kAligned = 15.0f;
constexpr float kFullTurn = 360.0f;

// The bounces left before rolling for a drop of `height`: the higher, the more.
std::int16_t bounces_done_before(float height) {
    if (height > 500.0f) {
        return 0;
    }
    if (height > 250.0f) {
        return 1;
    }
    return height > 125.0f ? 2 : 3;
}

}  // namespace rolling_steps

namespace game::section41 {

void rest_above_ground(const EnemyKind& k) {
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        k.start_animation(k.object.address(), 0);
    }
    k.set_velocity_from_heading();
    k.set_vertical_velocity_from_pitch();
    const EnemyKind::FloorProbe floor = k.probe_floor(-rolling_steps::kRideHeight);
    if (floor.result != 0) {
        k.object.y = floor.second + rolling_steps::kRideHeight;
    }
}

void start_rolling(const EnemyKind& k, const RollingFields& f, std::uint32_t drop_factor, bool near) {
    const EnemyKind::FloorProbe below = k.probe_collision(rolling_steps::kGroundBelow);
    if (below.result == 0) {
        k.work.heading = k.angle_to_player();
        k.work.speed = rolling_steps::kRollStartSpeed;
        f.step = kRollerDropping;
        f.drop = k.object.y - below.first;
        f.bounces = rolling_steps::bounces_done_before(f.drop);
        f.drop = scaled_by(k, f.drop, drop_factor);
        set_vertical_motion(k, 0.0f, rolling_steps::kDropGravity);
    } else {
        k.work.speed = rolling_steps::kRollStartSpeed;
        f.step = kRollerTurning;
    }
    if (!near) {
        k.work.speed = 0.0f;
        f.step = kRollerStopping;
    }
}

void drop_and_bounce(const EnemyKind& k, const RollingFields& f, std::uint32_t bounce_factor) {
    if (fall_and_land(k, -rolling_steps::kRideHeight, rolling_steps::kRideHeight) != 1) {
        return;
    }
    f.bounces = static_cast<std::int16_t>(f.bounces + 1);
    if (f.bounces < rolling_steps::kLandings) {
        f.drop = scaled_by(k, f.drop, bounce_factor);
        set_vertical_motion(k, f.drop, rolling_steps::kDropGravity);
    } else {
        f.step = kRollerRoll;
    }
}

void turn_to_roll(const EnemyKind& k, const RollingFields& f, const GuestField<float>& angle) {
    k.work.heading = k.turn_toward_player(rolling_steps::kTurnStep);
    angle = k.wrap(k.work.heading, -k.angle_to_player());
    if (angle <= rolling_steps::kAligned || angle >= rolling_steps::kFullTurn - rolling_steps::kAligned) {
        f.step = kRollerRoll;
    }
}

float ride_above_ground(const EnemyKind& k) {
    const EnemyKind::FloorProbe floor = k.probe_floor(-rolling_steps::kRideHeight);
    k.object.y = (floor.result != 0 ? floor.second : floor.first) + rolling_steps::kRideHeight;
    return k.object.y;
}

float scaled_by(const EnemyKind& k, float value, std::uint32_t factor) {
    return static_cast<float>(static_cast<double>(value) * k.constant(factor));
}

}  // namespace game::section41
