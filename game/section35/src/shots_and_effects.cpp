// The spray particle, the weaving shot, the burst and the remains.
#include "game/section35/shots_and_effects.h"

#include "game/section00/resource_manager.h"
#include "game/section03/area_changes.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_update.h"
#include "game/section03/player_parts.h"
#include "game/section35/addresses.h"
#include "game/section35/functions.h"
#include "game/section35/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"
#include "runtime/guest_arith.h"

#include <cmath>

using namespace game::section35;
using namespace game::stage_overlays;

namespace shots_and_effects {

// The particle: its start, its straight frames, its steering, its spin, the square it may leave.
constexpr float kSprayPitch = 20.0f;
constexpr float kSpraySpeed = 20.0f;
constexpr std::int16_t kStraightFrames = 4;
constexpr float kHeadingTurn = 4.0f;
constexpr float kPitchTurn = 2.0f;
constexpr float kSpin = 30.0f;
constexpr float kSquare = 400.0f;
constexpr std::uint32_t kSprayShrink = 0x80221250;
enum SprayCounter : std::uint32_t { kStraight = 0, kTargetHeading = 1, kTargetPitch = 2 };
// The shot: its speed, its weave on each side, its growth, its end.
constexpr float kShotSpeed = 20.0f;
constexpr std::uint32_t kShotScript = 0x80221054;
constexpr std::int16_t kSide1Phase = 330;
constexpr std::int16_t kSide1Step = 25;
constexpr std::int16_t kSide0Phase = 30;
constexpr std::int16_t kSide0Step = -25;
constexpr float kWeaveReach = 40.0f;
constexpr std::uint32_t kWeaveScale = shot_doubles::kWeaveScale;
constexpr std::uint32_t kShotGrowth = 0x80221260;
constexpr std::uint32_t kShotMoveMode = 3;
constexpr float kShotMoveAhead = 100.0f;
constexpr float kShotLowest = 10.0f;
enum ShotCounter : std::uint32_t { kWeavePhase = 0, kWeaveStep = 1 };
// The remains: their start and their two shrinks after frame 180.
constexpr float kRemainsFactor = 0.6f;
constexpr std::uint32_t kRemainsScript = 0x802210E8;
constexpr float kRemainsScale = 5.0f;
constexpr float kShrinkFrom = 180.0f;
constexpr std::uint32_t kRemainsScaleStep = 0x80221288;
constexpr std::uint32_t kRemainsShrink = 0x80221290;
constexpr std::uint32_t kRemainsEnd = 0x80221298;
// The work value that holds the particle's and the remains' part scale, and the shot's base heading.
constexpr std::uint32_t kScaleValue = 4;

std::int32_t turn_direction(const EnemyKind& k, float angle, float target, float tolerance) {
    return k.call()
        .f12(angle)
        .f14(target)
        .arg_float_bits(tolerance)
        .call_at(game::section03::fn::velm_angle_turn_direction)
        .s_v0();
}

void set_velocity_from_heading_pitch(const EnemyKind& k) {
    k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_set_velocity_from_heading_pitch);
}

// The three scales of the model at once, as the shot's growth and the remains' shrink store them.
void store_scales(const EnemyKind& k, float scale, std::uint32_t x_site, std::uint32_t z_site, std::uint32_t y_site) {
    k.object.scale_x = k.equation(x_site, scale);
    k.object.scale_z = k.equation(z_site, scale);
    k.object.scale_y = k.equation(y_site, scale);
}

// The state-1 and state-10 routines of the particle and the shot, the only states they have.
void fly_or_end(const EnemyKind& k, guest_func fly) {
    if (k.object.state == kStateFirst) {
        k.call().call(fly);
    } else if (k.object.state == kStateDefeated) {
        k.call().call_at(game::section03::fn::velm_current_object_destroy_with_drop);
    }
}

}  // namespace shots_and_effects

void velm_s35_spray_fly(std::uint8_t* rdram, guest_context* ctx) {
    using namespace shots_and_effects;
    const EnemyKind k{rdram, ctx};
    const auto straight = k.work.counter[kStraight];
    const auto target_heading = k.work.counter[kTargetHeading];
    const auto target_pitch = k.work.counter[kTargetPitch];
    const auto scale = k.work.value_float[kScaleValue];
    if (k.first_run()) {
        k.turn_axes(k.object.address());
        k.work.pitch = kSprayPitch;
        k.work.speed = kSpraySpeed;
        k.work.heading = k.object.rotation_y.get();
        straight = 0;
        target_heading = static_cast<std::int16_t>(
            guest_trunc_w(k.wrap(k.work.heading, static_cast<float>(10 * k.random_below(-8)))));
        target_pitch =
            static_cast<std::int16_t>(guest_trunc_w(k.wrap(k.work.pitch, static_cast<float>(-10 * k.random_below(4)))));
        scale = 1.0f;
    }
    if (straight > kStraightFrames) {
        const std::int32_t turn = turn_direction(k, k.work.heading, target_heading, kHeadingTurn);
        k.work.heading = k.equation(site::kSprayHeadingSite, k.wrap(k.work.heading, static_cast<float>(4 * turn)));
        const std::int32_t tilt = turn_direction(k, k.work.pitch, target_pitch, kPitchTurn);
        k.work.pitch = k.equation(site::kSprayPitchSite, k.wrap(k.work.pitch, static_cast<float>(2 * tilt)));
    } else {
        straight = static_cast<std::int16_t>(straight + 1);
    }
    k.object.rotation_y = k.equation(site::kSprayYawSite, k.work.heading);
    k.object.rotation_x = k.equation(site::kSprayRotationXSite, k.work.pitch);
    k.object.rotation_z = k.equation(site::kSpraySpinSite, k.wrap(k.object.rotation_z, kSpin));
    set_velocity_from_heading_pitch(k);
    if (std::fabs(k.object.x.get()) > kSquare || std::fabs(k.object.z.get()) > kSquare) {
        const double step = k.constant(kSprayShrink);
        scale = k.equation(site::kSprayScaleSite, static_cast<float>(static_cast<double>(scale) - step));
        k.set_scale(scale);
        if (step >= static_cast<double>(scale)) {
            k.enter(kStateDefeated);
        }
    }
    if (k.object.y <= 0.0f) {
        k.enter(kStateDefeated);
    }
}

void velm_s35_spray_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s35_spray_update, kRomAddress, velm_s35_spray_update)) {
        return;
    }
    shots_and_effects::fly_or_end(k, velm_s35_spray_fly);
}

void velm_s35_shot_fly(std::uint8_t* rdram, guest_context* ctx) {
    using namespace shots_and_effects;
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[kWeavePhase];
    const auto step = k.work.counter[kWeaveStep];
    const auto base_heading = k.work.value_float[kScaleValue];
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
        k.start_sprite_anim(2, kShotScript);
        k.work.speed = kShotSpeed;
        k.work.pitch = k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_pitch_to_player).f0();
        base_heading = k.object.rotation_y.get();
        const bool side1 = k.work.counter[kShotSideCounter] != 0;
        phase = side1 ? kSide1Phase : kSide0Phase;
        step = side1 ? kSide1Step : kSide0Step;
    }
    phase = static_cast<std::int16_t>(guest_trunc_w(k.wrap(phase, step)));
    const float s = k.sin(static_cast<float>(static_cast<double>(phase) * k.constant(kWeaveScale)));
    k.work.heading = k.equation(site::kShotHeadingSite, k.wrap(base_heading, kWeaveReach * s));
    if (k.object.scale_x < 1.0f) {
        const auto grown = static_cast<float>(static_cast<double>(k.object.scale_x) + k.constant(kShotGrowth));
        store_scales(k, grown, site::kShotScaleXSite, site::kShotScaleZSite, site::kShotScaleYSite);
    }
    set_velocity_from_heading_pitch(k);
    if (k.move_blocked(kShotMoveMode, kShotMoveAhead, {0.0f, 0.0f, 0.0f})) {
        k.enter(kStateDefeated);
    }
    if (k.object.y <= kShotLowest) {
        k.enter(kStateDefeated);
    }
}

void velm_s35_shot_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s35_shot_update, kRomAddress, velm_s35_shot_update)) {
        return;
    }
    shots_and_effects::fly_or_end(k, velm_s35_shot_fly);
}

void velm_s35_burst_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s35_burst_update, kRomAddress, velm_s35_burst_update)) {
        return;
    }
    if (k.first_run()) {
        k.start_held_animation(k.object.x > 0.0f ? 1u : 0u);
    }
    if (k.animation_ended()) {
        k.destroy();
    }
}

void velm_s35_remains_update(std::uint8_t* rdram, guest_context* ctx) {
    using namespace shots_and_effects;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s35_remains_update, kRomAddress, velm_s35_remains_update)) {
        return;
    }
    const auto scale = k.work.value_float[kScaleValue];
    if (k.first_run()) {
        scale = kRemainsFactor;
        k.start_animation(k.object.address(), 0);
        k.start_sprite_anim(2, kRemainsScript);
        k.object.scale_z = kRemainsScale;
        k.object.scale_y = kRemainsScale;
        k.object.scale_x = kRemainsScale;
    }
    if (k.animation_time() < kShrinkFrom) {
        return;
    }
    if (k.object.scale_x > 1.0f) {
        const auto smaller = static_cast<float>(static_cast<double>(k.object.scale_x) - k.constant(kRemainsScaleStep));
        store_scales(k, smaller, site::kRemainsScaleXSite, site::kRemainsScaleZSite, site::kRemainsScaleYSite);
    }
    if (k.object.scale_x < 2.0f) {
        scale = k.equation(site::kRemainsFactorSite,
                           static_cast<float>(static_cast<double>(scale) - k.constant(kRemainsShrink)));
        k.set_scale(scale);
        if (k.constant(kRemainsEnd) > static_cast<double>(scale)) {
            k.destroy();
            if (k.call().call_at(game::section03::fn::velm_party_count_alive).v0() != 0) {
                k.call()
                    .arg(kNextArea)
                    .arg(kAreaTransition)
                    .call_at(game::section03::fn::velm_world_request_area_number);
            }
        }
    }
}
