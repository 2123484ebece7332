// Kind 291, the swaying charger.
#include "game/section40/swaying_charger.h"

#include "game/section03/object_creation.h"
#include "game/section40/addresses.h"
#include "game/section40/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"

using namespace game::section40;
using namespace game::stage_overlays;

namespace swaying_charger {

constexpr float kRiseTurn = 15.0f;
constexpr float kAimTurn = 10.0f;
constexpr float kAimTolerance = 10.0f;
constexpr float kChargeRadius = 500.0f;
constexpr float kSwayStep = 10.0f;
constexpr float kSwayWidth = 20.0f;
constexpr float kTopChargeSpeed = 10.0f;
constexpr float kRecoilSpeed = 5.0f;
constexpr std::int16_t kRecoilFrames = 10;
constexpr float kWallRadius = 100.0f;
constexpr std::uint32_t kWallMode = 1;
constexpr float kLaunchTurn = 5.0f;
constexpr float kLaunchTolerance = 5.0f;
constexpr float kCreepSpeed = 2.0f;
constexpr float kBackOffSpeed = 9.0f;
constexpr float kBackOffStep = 3.0f;
constexpr float kOnItsBack = 270.0f;
constexpr float kUpright = 180.0f;
constexpr float kSinkPitch = 90.0f;
constexpr float kSinkSpeed = 5.0f;
constexpr std::int16_t kLyingFrames = 15;
constexpr float kRemovedHeight = 70.0f;

struct Fields {
    explicit Fields(const EnemyKind& k)
        : phase(k.work.counter[0]),
          recoil(k.work.counter[1]),
          sway(k.work.counter[2]),
          threshold(k.work.counter[8]),
          off_aim(k.work.value_float[4]),
          locked(k.work.value_float[5]) {}
    GuestField<std::int16_t> phase;
    GuestField<std::int16_t> recoil;
    GuestField<std::int16_t> sway;
    GuestField<std::int16_t> threshold;
    GuestField<float> off_aim;
    GuestField<float> locked;
};

bool weakened(const EnemyKind& k, const Fields& f) { return k.work.hit_points <= f.threshold; }

// The heading minus the direction to the player, within `tolerance` either way.
bool facing_player(const EnemyKind& k, const Fields& f, float tolerance) {
    f.off_aim = k.wrap(k.work.heading, -k.angle_to_player());
    return f.off_aim <= tolerance || f.off_aim >= 360.0f - tolerance;
}

// A recoil starts at speed 5 (the counter of one already running keeps counting).
void start_recoil(const EnemyKind& k, const Fields& f) {
    if (f.recoil == 0) {
        f.recoil = 1;
    }
    k.work.speed = kRecoilSpeed;
}

// The charge along the locked heading, swayed by 20 times the sine of an angle 10 more each frame.
void charge(const EnemyKind& k, const Fields& f) {
    k.work.heading = f.locked;
    f.sway = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(f.sway), kSwayStep)));
    const auto radians = static_cast<float>(static_cast<double>(f.sway) * k.constant(kSwayRadians));
    float swayed = k.wrap(k.work.heading, kSwayWidth * k.sin(radians));
    if (swayed == 360.0f) {
        swayed = 0.0f;
    }
    k.work.heading = k.equation(site::kSwayHeadingSite, swayed);
    if (k.work.speed <= kTopChargeSpeed) {
        k.work.speed = k.equation(site::kChargeSpeedSite, k.work.speed + 1.0f);
    }
    if (!k.player_within_flat(kChargeRadius)) {
        k.work.first_call = 0;
    }
}

// One frame of the launching state outside a recoil, by its phase.
void launch_phase(const EnemyKind& k, const Fields& f) {
    switch (f.phase) {
        case kLaunchWindUp:
            if (k.work.speed > kCreepSpeed) {
                k.work.speed = k.equation(site::kWindUpSpeedSite, k.work.speed - 2.0f);
            }
            if (k.animation_ended()) {
                k.start_animation(k.object.address(), 4);
                k.work.speed = kCreepSpeed;
                f.phase = kLaunchAim;
            }
            break;
        case kLaunchAim:
            k.work.heading = k.equation(site::kLaunchAimHeadingSite, k.turn_toward_player(kLaunchTurn));
            if (facing_player(k, f, kLaunchTolerance)) {
                if (k.work.child[0] == game::section03::kNoSlot) {
                    k.create_held_child(kBallList);
                }
                f.phase = kLaunchHold;
            }
            break;
        case kLaunchHold:
            k.work.heading = k.equation(site::kLaunchHoldHeadingSite, k.turn_toward_player(kLaunchTurn));
            break;
        case kLaunchBackOff:
            k.work.speed = k.equation(site::kBackOffSpeedSite, k.work.speed - kBackOffStep);
            if (k.work.speed <= 0.0f) {
                k.work.speed = kCreepSpeed;
                f.phase = kLaunchAim;
                k.work.heading = k.object.rotation_y;
            }
            break;
        default:
            break;
    }
}

// The held ball once it is big enough: let go, and the charger backs off facing the player.
void release_grown_ball(const EnemyKind& k, const Fields& f) {
    const std::uint32_t ball = EnemyKind::pool_record(k.work.child[0]);
    if (ball == 0 || static_cast<double>(velm_object_record{k.mem(), ball}.scale_x) < k.constant(kReleaseScale)) {
        return;
    }
    k.call().arg(k.object.address()).arg(0u).call_at(game::section03::fn::velm_object_detach_child);
    k.work.heading = k.wrap(k.work.heading, 180.0f);
    k.work.speed = kBackOffSpeed;
    f.phase = kLaunchBackOff;
}

}  // namespace swaying_charger

// Rising: turned toward the player on the ground until the rise animation ends, then charging or,
// weakened, launching balls.
void velm_s40_kind291_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace swaying_charger;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.start_held_animation(0);
        k.work.vertical_speed = 0.0f;
        k.work.speed = 0.0f;
        k.work.heading = k.object.rotation_y;
    }
    k.work.heading = k.equation(site::kRiseHeadingSite, k.turn_toward_player(kRiseTurn));
    k.object.rotation_y = k.equation(site::kRiseYawSite, k.work.heading);
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    ground_follow(k);
    if (k.animation_ended()) {
        k.enter(weakened(k, Fields{k}) ? kChargerLaunch : kChargerCharge);
    }
}

// Aiming until it faces the player within 10 degrees with the player within 500, then charging; a
// contact or a wall starts a recoil of 10 frames, after which the state starts over.
void velm_s40_kind291_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace swaying_charger;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.sway = 0;
        f.recoil = 0;
        f.phase = kChargeAim;
        f.locked = 0.0f;
        f.off_aim = 0.0f;
        k.work.speed = kRecoilSpeed;
        k.start_animation(k.object.address(), 2);
    }
    if (f.recoil != 0) {
        f.recoil = static_cast<std::int16_t>(f.recoil + 1);
        if (f.recoil > kRecoilFrames) {
            k.work.first_call = 0;
            f.recoil = 0;
            k.work.heading = k.object.rotation_y;
        }
    } else if (f.phase == kChargeAim) {
        k.work.heading = k.equation(site::kAimHeadingSite, k.turn_toward_player(kAimTurn));
        if (facing_player(k, f, kAimTolerance) && k.player_within_flat(kChargeRadius)) {
            f.locked = k.work.heading;
            f.phase = kChargeRun;
        }
    } else if (f.phase == kChargeRun) {
        charge(k, f);
    }
    if (contact_turn(k)) {
        start_recoil(k, f);
    }
    k.set_velocity_from_heading();
    if (wall_bounce(k, kWallRadius)) {
        start_recoil(k, f);
    }
    ground_follow(k);
    if (f.recoil == 0) {
        k.object.rotation_y = k.equation(site::kChargeYawSite, k.work.heading);
        if (weakened(k, f)) {
            k.enter(kChargerLaunch);
        }
    }
}

// Launching: it winds down, aims within 5 degrees, grows a ball in front of itself and, once the
// ball is big enough, lets it go and backs off; contacts and walls make it recoil.
void velm_s40_kind291_state3(std::uint8_t* rdram, guest_context* ctx) {
    using namespace swaying_charger;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.start_held_animation(3);
        f.recoil = 0;
        f.phase = kLaunchWindUp;
        f.off_aim = 0.0f;
    }
    if (f.recoil == 0) {
        launch_phase(k, f);
    } else {
        k.work.speed = k.equation(site::kRecoilSpeedSite, k.work.speed - 1.0f);
        if (k.work.speed <= 0.0f) {
            k.work.speed = kCreepSpeed;
            k.work.heading = k.object.rotation_y;
            if (f.phase != kLaunchWindUp) {
                f.phase = kLaunchAim;
            }
            f.recoil = 0;
        }
    }
    release_grown_ball(k, f);
    if (f.phase != kLaunchBackOff && contact_turn(k)) {
        k.work.speed = kRecoilSpeed;
        f.recoil = 1;
    }
    k.set_velocity_from_heading();
    if (k.move_blocked(kWallMode, kWallRadius, {0.0f, 0.0f, 0.0f}) && f.phase != kLaunchBackOff) {
        k.work.heading = k.bounce_heading();
        k.work.speed = kRecoilSpeed;
        f.recoil = 1;
    }
    ground_follow(k);
    if (f.recoil == 0 && f.phase != kLaunchBackOff) {
        k.object.rotation_y = k.equation(site::kLaunchYawSite, k.work.heading);
    }
}

// Falling over backwards ever faster while the body lifts; 15 frames after landing on its back it
// shrinks and sinks, and is removed at height 70 once small enough. A held ball flies off.
void velm_s40_kind291_state10(std::uint8_t* rdram, guest_context* ctx) {
    using namespace swaying_charger;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    const GuestField<float>& tip_speed = f.off_aim;
    const GuestField<float>& shrink = f.locked;
    if (k.first_run()) {
        k.stop();
        k.start_animation(k.object.address(), 0);
        if (k.work.child[0] != game::section03::kNoSlot) {
            k.call().arg(k.object.address()).arg(0u).call_at(game::section03::fn::velm_object_detach_child);
        }
        f.phase = 0;
        tip_speed = 0.0f;
        shrink = 1.0f;
    }
    const GuestField<std::int16_t>& lying = f.phase;
    const float r = k.object.rotation_x;
    if (r > kUpright && r <= kOnItsBack) {
        if (lying == 0) {
            k.object.rotation_x = kOnItsBack;
            k.start_animation(k.object.address(), 1);
            k.work.pitch = kSinkPitch;
        }
        lying = static_cast<std::int16_t>(lying + 1);
    } else {
        tip_speed = k.equation(site::kTipSpeedSite,
                               static_cast<float>(static_cast<double>(tip_speed) + k.constant(kFallAcceleration)));
        k.object.rotation_x = k.equation(site::kTipTiltSite, k.wrap(r, -tip_speed));
        k.object.y =
            k.equation(site::kTipLiftSite, static_cast<float>(static_cast<double>(k.object.y) +
                                                              static_cast<double>(tip_speed) * k.constant(kFallLift)));
    }
    if (lying < kLyingFrames) {
        return;
    }
    if (static_cast<double>(shrink) > k.constant(kShrinkEnd)) {
        shrink = k.equation(site::kFallShrinkSite,
                            static_cast<float>(static_cast<double>(shrink) - k.constant(kShrinkStep)));
        k.set_scale(shrink);
        k.work.vertical_speed = kSinkSpeed;
        k.set_vertical_velocity_from_pitch();
    } else {
        k.set_scale(0.0f);
        k.object.y = kRemovedHeight;
        k.destroy();
    }
}

void velm_s40_kind291_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s40_kind291_behaviour, kRomAddress, velm_s40_kind291_behaviour)) {
        return;
    }
    run_state_routine(k, {{kChargerRise, velm_s40_kind291_state1},
                          {kChargerCharge, velm_s40_kind291_state2},
                          {kChargerLaunch, velm_s40_kind291_state3},
                          {kStateDefeated, velm_s40_kind291_state10}});
}
