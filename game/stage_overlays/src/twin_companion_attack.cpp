// The companions' attack run (their state 2): they wait for the creature's animation 14 to end,
// drop off and glide, then attack. Section 34's companion 0 circles the arena in to radius 600 and
// fires a pair of projectiles every 60 frames; its companion 1 circles out to 800, stops at one of
// two points of the circle and charges across the arena and back on the creature's command.
// Section 38's companions side-step, turn toward the player and fire every 80 frames.
#include "game/section00/math.h"
#include "game/section00/random_angles.h"
#include "game/stage_overlays/twin_creature.h"
#include "runtime/guest_arith.h"
#include "twin_creature_steps.h"

using namespace game::stage_overlays;
using namespace game::stage_overlays::twin_steps;

namespace twin_companion_run {

// The run's work: sub-state (+0x34), frame counter (+0x36), charge phase (+0x38), wobble phase
// (+0x3A); the orbit's radius and angle (+0x58, +0x5C), the charge's target x and base heading
// (+0x60, +0x64).
constexpr std::size_t kSubState = kStep;
constexpr std::size_t kFrames = kSecond;
constexpr std::size_t kRunChargePhase = kThird;
constexpr std::size_t kWobble = kDirection;
constexpr std::uint32_t kOrbitRadius = 4;
constexpr std::uint32_t kOrbitAngle = 5;
constexpr std::uint32_t kRunTargetX = 6;
constexpr std::uint32_t kBaseHeading = 7;

enum SubState : std::int16_t { kDropOff, kGlide, kAttack, kWaitOrAim, kCharge };

constexpr float kDropSpeed = 25.0f;
constexpr std::int16_t kGlideStops = 10;
constexpr std::int16_t kGlideEnds = 20;
constexpr std::int16_t kFirstVolleyCount = 30;
constexpr std::int16_t kOrbitVolleyEvery = 60;
constexpr std::int16_t kAimVolleyEvery = 80;
constexpr float kClosestOrbit = 600.0f;
constexpr float kOuterOrbit = 800.0f;
constexpr float kClosingStep = 2.0f;
constexpr float kOpeningStep = 5.0f;
constexpr float kOrbitStep = 1.5f;
constexpr float kTurnStep = 5.0f;
constexpr float kSideStepSpeed = 20.0f;
constexpr FramePoint kVolley[] = {{72.0f, -30.0f, 20.0f}, {-72.0f, -30.0f, 20.0f}};
constexpr float kVolleySpeeds[] = {15.0f, 20.0f};
constexpr float kChargeSpeed = 30.0f;
constexpr float kWobbleStep = 30.0f;
constexpr float kWobbleSwing = 25.0f;
constexpr std::uint32_t kChargeAnimation = 19;

void hold_part(const EnemyKind& k) { hold(k, k.object.address()); }

void fire_volley(const TwinCompanion& c, const EnemyKind& k) {
    for (std::uint32_t i = 0; i < 2; ++i) {
        const FramePoint at = k.point_in_frame(k.object.rotation_y, {k.object.x, k.object.y, k.object.z}, kVolley[i]);
        const std::uint32_t shot = k.create_group(c.projectile_list, at, k.object.rotation_y);
        if (shot != 0) {
            k.turn_axes(shot);
            work_of(k.mem(), shot).speed = kVolleySpeeds[i];
        }
    }
}

void drop_off(const TwinCompanion& c, std::uint32_t companion, const EnemyKind& k) {
    const bool ended = c.attack == TwinAttack::kOuterOrbit ? k.animation_ended() : k.animation_ended_unsampled();
    if (!ended) {
        return;
    }
    k.work.speed = kDropSpeed;
    k.work.heading = k.wrap(k.object.rotation_y, c.drop_turn);
    k.work.vertical_speed = c.drop_climb;
    if (companion == 0) {
        k.work.pitch = 90.0f;
    }
    k.work.counter[kSubState] = kGlide;
}

void glide(const TwinCompanion& c, const EnemyKind& k) {
    const auto frames = k.work.counter[kFrames];
    frames = static_cast<std::int16_t>(frames + 1);
    if (frames >= kGlideStops) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
    }
    if (frames < kGlideEnds) {
        return;
    }
    if (c.attack == TwinAttack::kSideStep) {
        k.work.heading = c.side_step_heading;
        k.work.speed = kSideStepSpeed;
        frames = 0;
    } else {
        const float x = k.object.x;
        const float z = k.object.z;
        k.work.heading = k.object.rotation_y;
        k.work.value_float[kOrbitRadius] = game::section00::hardware_sqrt(k.rdram(), k.context(), x * x + z * z);
        k.work.value_float[kOrbitAngle] = k.call().f12(x).f14(z).call_at(game::section00::fn::velm_atan2_deg360).f0();
        if (c.attack == TwinAttack::kClosingOrbit) {
            frames = kFirstVolleyCount;
        }
    }
    k.work.counter[kSubState] = kAttack;
}

void orbit(const TwinCompanion& c, const EnemyKind& k) {
    const GuestField<float> radius = k.work.value_float[kOrbitRadius];
    const GuestField<float> angle = k.work.value_float[kOrbitAngle];
    const bool closing = c.attack == TwinAttack::kClosingOrbit;
    if (closing && radius > kClosestOrbit) {
        radius = k.equation(c.orbit_sites[0], radius - kClosingStep);
    } else if (!closing && radius < kOuterOrbit) {
        radius = k.equation(c.orbit_sites[0], radius + kOpeningStep);
    }
    const float turned = k.turn_toward_player(kTurnStep);
    k.work.heading = turned;
    k.object.rotation_y = turned;
    angle = k.equation(c.orbit_sites[1], k.wrap(angle, closing ? -kOrbitStep : kOrbitStep));
    const float argument = static_cast<float>(static_cast<double>(angle) * k.constant(c.orbit_factor));
    k.object.x = k.equation(c.orbit_sites[2], radius * k.sin(argument));
    k.object.z =
        k.equation(c.orbit_sites[3], radius * k.call().f12(argument).call_at(game::section00::fn::velm_cosf).f0());
    if (closing) {
        const auto frames = k.work.counter[kFrames];
        frames = static_cast<std::int16_t>(frames + 1);
        if (frames >= kOrbitVolleyEvery) {
            frames = 0;
            fire_volley(c, k);
        }
        return;
    }
    const double a = angle;
    if (a > k.constant(c.snap_windows[1]) && a < k.constant(c.snap_windows[0])) {
        angle = 90.0f;
        k.work.counter[kSubState] = kWaitOrAim;
    } else if (a > k.constant(c.snap_windows[3]) && a < k.constant(c.snap_windows[2])) {
        angle = 270.0f;
        k.work.counter[kSubState] = kWaitOrAim;
    }
}

void side_step(const TwinCompanion& c, const EnemyKind& k) {
    const auto frames = k.work.counter[kFrames];
    frames = static_cast<std::int16_t>(frames + 1);
    if (frames >= kGlideEnds) {
        k.work.speed = 0.0f;
        k.work.heading = k.object.rotation_y;
        frames = c.first_aim_count;
        k.work.counter[kSubState] = kWaitOrAim;
    }
}

void aim(const TwinCompanion& c, const EnemyKind& k) {
    const float turned = k.turn_toward_player(kTurnStep);
    k.work.heading = k.equation(c.aim_sites[0], turned);
    k.object.rotation_y = k.equation(c.aim_sites[1], turned);
    const auto frames = k.work.counter[kFrames];
    frames = static_cast<std::int16_t>(frames + 1);
    if (frames >= kAimVolleyEvery) {
        frames = 0;
        fire_volley(c, k);
    }
}

// Section 34's companion 1 charges across the arena weaving about the player's direction, bounces
// off the first obstacle, brakes turning back toward the start's mirrored x on z = 0, and runs there.
void charge(const TwinCompanion& c, const EnemyKind& k) {
    const auto phase = k.work.counter[kRunChargePhase];
    const GuestField<float> target_x = k.work.value_float[kRunTargetX];
    if (phase == 0) {
        phase = 1;
        k.work.value_float[kOrbitAngle] = k.wrap(k.work.value_float[kOrbitAngle], 180.0f);
        target_x = -k.object.x;
        set_animation(k, k.object.address(), kChargeAnimation);
        k.work.speed = kChargeSpeed;
        k.work.value_float[kBaseHeading] = k.angle_to_player();
    }
    bool face_heading = true;
    if (phase == 1) {
        const auto wobble = k.work.counter[kWobble];
        wobble = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(wobble.get()), kWobbleStep)));
        const float argument = static_cast<float>(static_cast<double>(wobble.get()) * k.constant(c.wobble_factor));
        k.work.heading =
            k.equation(c.charge_sites[0], k.wrap(k.work.value_float[kBaseHeading], kWobbleSwing * k.sin(argument)));
    } else if (phase == 2) {
        const float a =
            k.call().f12(target_x - k.object.x).f14(-k.object.z).call_at(game::section00::fn::velm_atan2_deg360).f0();
        const float d = k.wrap(a, -k.object.rotation_y);
        float yaw = a;
        if (d > 180.0f && d < 355.0f) {
            yaw = k.wrap(k.object.rotation_y, -5.0f);
        } else if (d > 5.0f && d <= 180.0f) {
            yaw = k.wrap(k.object.rotation_y, 5.0f);
        }
        k.object.rotation_y = k.equation(c.charge_sites[1], yaw);
        k.work.speed = k.equation(c.charge_sites[2], k.work.speed - 1.0f);
        if (k.work.speed <= 0.0f) {
            phase = 3;
            k.work.speed = kChargeSpeed;
            k.work.heading = a;
        } else {
            face_heading = false;
        }
    }
    if (face_heading) {
        k.object.rotation_y = k.equation(c.charge_sites[3], k.work.heading);
    }
    const float dx = target_x - k.object.x;
    const float z = k.object.z;
    const float speed = k.work.speed;
    if (dx * dx + z * z <= speed * speed) {
        phase = 0;
        k.object.z = 0.0f;
        k.object.x = target_x;
        k.work.speed = 0.0f;
        k.work.counter[kSubState] = kWaitOrAim;
        hold_part(k);
    }
}

}  // namespace twin_companion_run

using namespace twin_companion_run;

namespace game::stage_overlays {

void twin_companion_attack(const TwinCreatureSection& s, std::uint32_t companion, std::uint8_t* rdram,
                           guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const TwinCompanion& c = s.companions[companion];
    if (k.first_run()) {
        k.work.counter[kSubState] = 0;
        k.work.counter[kFrames] = 0;
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        if (c.attack != TwinAttack::kSideStep) {
            k.work.value_float[kOrbitRadius] = 0.0f;
            k.work.value_float[kOrbitAngle] = 0.0f;
        }
        if (c.attack == TwinAttack::kOuterOrbit) {
            k.work.counter[kRunChargePhase] = 0;
            k.work.counter[kWobble] = 0;
            k.work.value_float[kRunTargetX] = 0.0f;
            k.work.value_float[kBaseHeading] = 0.0f;
        }
        if (companion == 1) {
            k.work.vertical_speed = 5.0f;
            k.work.pitch = 90.0f;
        }
    }
    switch (k.work.counter[kSubState]) {
        case kDropOff:
            drop_off(c, companion, k);
            break;
        case kGlide:
            glide(c, k);
            break;
        case kAttack:
            if (c.attack == TwinAttack::kSideStep) {
                side_step(c, k);
            } else {
                orbit(c, k);
            }
            break;
        case kWaitOrAim:
            if (c.attack == TwinAttack::kSideStep) {
                aim(c, k);
            }
            break;
        case kCharge:
            if (c.attack == TwinAttack::kOuterOrbit) {
                charge(c, k);
            }
            break;
        default:
            break;
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    if (c.attack == TwinAttack::kOuterOrbit && k.move_blocked(4, 100.0f, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
        k.work.counter[kRunChargePhase] = 2;
        hold_part(k);
    }
}

}  // namespace game::stage_overlays
