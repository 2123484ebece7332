// The fliers' defeat and the pushed drift.
#include "kind_steps.h"

namespace game::section15 {

namespace kind_steps_file {
constexpr float kJump = 20.0f;
constexpr float kFallGravity = 3.0f;
constexpr float kFloorBelow = 50.0f;
constexpr float kLandingRise = 40.0f;
constexpr float kUpsideDown = 180.0f;
constexpr float kPushSpeed = 7.0f;
constexpr float kStraightOn = 5.0f;
constexpr float kSwimmerJump = 20.0f;
constexpr float kSwimmerGravity = 2.0f;
constexpr float kRollStep = 10.0f;
constexpr float kSwimmerSpin = 20.0f;
constexpr std::int16_t kLegTicks = 50;
constexpr float kLegSpeed = 5.0f;
constexpr float kLegRise = 10.0f;

void push(const game::stage_overlays::EnemyKind& k, const GuestField<std::int16_t>& pushed, float heading) {
    k.work.heading = heading;
    k.work.speed = kPushSpeed;
    pushed = 1;
}
}  // namespace kind_steps_file

void flip_fall(const game::stage_overlays::EnemyKind& k, std::uint32_t roll_share, std::uint32_t roll_site) {
    using namespace kind_steps_file;
    if (k.first_run()) {
        k.work.counter[0] = 0;
        k.stop();
        k.call().arg(k.object.address()).arg(0u).arg(1u).call_at(game::section00::fn::velm_object_part_set_anim_paused);
        k.call()
            .arg(k.object.address())
            .arg_float_bits(kJump)
            .arg_float_bits(kFallGravity)
            .call_at(game::section03::fn::velm_object_set_vertical_motion);
    }
    const float roll = k.object.rotation_z;
    k.object.rotation_z =
        k.equation(roll_site, static_cast<float>(static_cast<double>(roll) +
                                                 static_cast<double>(kUpsideDown - roll) * k.constant(roll_share)));
    if (fall_and_land(k, -kFloorBelow, kLandingRise) == 1) {
        k.destroy();
    }
}

std::uint32_t fall_and_land(const game::stage_overlays::EnemyKind& k, float fall_dy, float rise_dy) {
    return k.call()
        .arg(k.object.address())
        .arg_float_bits(0.0f)
        .arg_float_bits(0.0f)
        .arg_float_bits(fall_dy)
        .arg_float_bits(rise_dy)
        .call_at(game::section03::fn::velm_object_fall_and_land)
        .v0();
}

void pulse(const game::stage_overlays::EnemyKind& k, const GuestField<std::int16_t>& growing, const Pulse& steps) {
    if (growing != 0) {
        k.object.scale_x =
            k.equation(steps.grow_x_site, static_cast<float>(k.object.scale_x + k.constant(steps.grow_step)));
        k.object.scale_y = k.equation(steps.grow_y_site, k.object.scale_x);
        if (steps.top == 0 ? k.object.scale_x >= 1.0f : k.object.scale_x >= k.constant(steps.top)) {
            growing = 0;
        }
    } else {
        k.object.scale_x =
            k.equation(steps.shrink_x_site, static_cast<float>(k.object.scale_x - k.constant(steps.shrink_step)));
        k.object.scale_y = k.equation(steps.shrink_y_site, k.object.scale_x);
        if (k.constant(steps.floor) >= k.object.scale_x) {
            growing = 1;
        }
    }
}

float wrapped_pitch(const game::stage_overlays::EnemyKind& k, float pitch, std::uint32_t site) {
    float wrapped = k.wrap(pitch, 0.0f);
    if (wrapped == 360.0f) {
        wrapped = 0.0f;
    }
    return k.equation(site, wrapped);
}

bool step_toward_270(const game::stage_overlays::EnemyKind& k, const GuestField<float>& angle, std::uint32_t site) {
    const float now = angle;
    if (now >= 265.0f && now <= 275.0f) {
        angle = k.equation(site, 270.0f);
        return true;
    }
    const float step = now < 90.0f || now > 275.0f ? -5.0f : 5.0f;
    angle = k.equation(site, k.wrap(now, step));
    return false;
}

void drift_when_pushed(const game::stage_overlays::EnemyKind& k, const GuestField<std::int16_t>& pushed,
                       std::uint32_t slowing_site) {
    using namespace kind_steps_file;
    if (pushed != 0) {
        k.work.speed = k.equation(slowing_site, k.work.speed - 1.0f);
        if (k.work.speed <= 0.0f) {
            k.work.speed = 0.0f;
            pushed = 0;
            k.work.heading = k.object.rotation_y;
        }
    }
    if (k.has_contact()) {
        push(k, pushed, k.contact_angle_reversed());
    }
    k.set_velocity_from_heading();
    k.set_vertical_velocity_from_pitch();
    if (k.walker_blocked()) {
        push(k, pushed, k.bounce_heading());
    }
    k.object.y = k.ground_height();
}

bool turn_back_done(const game::stage_overlays::EnemyKind& k, float target, const GuestField<float>& step,
                    std::uint32_t share, bool limits_count) {
    using namespace kind_steps_file;
    const float left = k.wrap(target, -k.work.heading);
    step = left;
    const bool done = limits_count ? left <= kStraightOn || left >= 360.0f - kStraightOn
                                   : left < kStraightOn || left > 360.0f - kStraightOn;
    if (done) {
        return true;
    }
    if (left > 180.0f) {
        step = left - 360.0f;
    }
    step = static_cast<float>(step * k.constant(share));
    return false;
}

void turn_over_and_fall(const game::stage_overlays::EnemyKind& k, bool first, std::uint32_t spin_site,
                        std::uint32_t roll_site) {
    using namespace kind_steps_file;
    if (first) {
        k.work.counter[0] = 0;
        k.stop();
        k.call().arg(k.object.address()).arg(0u).arg(1u).call_at(game::section00::fn::velm_object_part_set_anim_paused);
        k.call()
            .arg(k.object.address())
            .arg_float_bits(kSwimmerJump)
            .arg_float_bits(kSwimmerGravity)
            .call_at(game::section03::fn::velm_object_set_vertical_motion);
    }
    const float roll = k.object.rotation_x;
    if (roll >= kUpsideDown - kRollStep && roll <= kUpsideDown + kRollStep) {
        // Upside down, it spins while it falls.
        k.object.rotation_x = kUpsideDown;
        if (k.work.velocity_y < 0.0f) {
            k.object.rotation_y = k.equation(spin_site, k.wrap(k.object.rotation_y, kSwimmerSpin));
        }
    } else {
        k.object.rotation_x = k.equation(roll_site, k.wrap(roll, roll < kUpsideDown ? kRollStep : -kRollStep));
    }
    if (fall_and_land(k, -kFloorBelow, 0.0f) == 1) {
        k.destroy();
    }
}

void swim_legs(const game::stage_overlays::EnemyKind& k, const GuestField<float>& kept, const SwimLegs& sites) {
    using namespace kind_steps_file;
    const auto legs = k.work.counter[0];
    legs = static_cast<std::int16_t>(legs + 1);
    if (legs < kLegTicks) {
        if (k.work.speed < kLegSpeed) {
            k.work.speed = k.equation(sites.speed_site, k.work.speed + 1.0f);
        }
        if (sites.rise_site != 0 && k.work.vertical_speed < kLegRise) {
            k.work.vertical_speed = k.equation(sites.rise_site, k.work.vertical_speed + 1.0f);
        }
    } else {
        k.work.speed = k.equation(sites.brake_site, k.work.speed - 1.0f);
        if (k.work.speed <= 0.0f) {
            legs = 0;
            k.work.heading = k.wrap(k.work.heading, 180.0f);
        }
    }
    k.work.pitch = k.equation(sites.bob_site, k.wrap(k.work.pitch, kSwimBobStep));
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    kept = k.work.velocity_y.get();
    k.walker_blocked();
    k.work.velocity_y = kept.get();
}

}  // namespace game::section15
