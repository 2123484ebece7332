// Section 33's shots and impact: the aimed shot flies along the creature's facing tilted toward
// the player and ends after 100 frames, below the ground or on a message; the fan shot turns by
// its index, grows toward its target scale and ends where the stage first stops it; the impact
// plays its animation once.
#include "game/section33/shots.h"

#include "game/section00/random_angles.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section33/addresses.h"
#include "game/section33/creature.h"
#include "game/section33/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"

using namespace game::section33;
using namespace game::stage_overlays;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

namespace {

constexpr std::int32_t kFlying = 1;
constexpr float kShotSpeed = 30.0f;
constexpr float kShotScale = 1.5f;
constexpr std::int16_t kShotFrames = 100;
constexpr float kFanSpeed = 15.0f;
constexpr float kFanSpread = 8.0f;
constexpr std::int16_t kFanFreeFrames = 15;
constexpr std::uint32_t kFanStageMode = 1;
constexpr float kFanAhead = 10.0f;
constexpr std::uint32_t kEndAnimation = 1;

void dispatch(const EnemyKind& k, guest_func flying, guest_func ended) {
    if (k.object.state == kFlying) {
        k.call().call(flying);
    } else if (k.object.state == kStateDefeated && ended != nullptr) {
        k.call().call(ended);
    }
}

}  // namespace

void velm_s33_shot_message(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code == kContactLastHitPoint || code == kContactTouched) {
        k.object.state = kStateDefeated;
        k.work.hit_flash = 0;
    }
}

void velm_s33_shot_fly(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto& frames = k.work.counter[0];
    if (k.first_run()) {
        frames = 0;
        k.start_animation(k.object.address(), 0);
        k.work.heading = k.object.rotation_y;
        k.work.pitch = k.call().arg(k.object.address()).call_at(fn3::velm_object_pitch_to_player).f0();
        const float folded = k.call().f12(k.work.pitch).call_at(fn0::velm_angle_fold_right_half).f0();
        k.work.pitch = folded;
        k.object.rotation_x = folded;
        k.work.speed = kShotSpeed;
        k.object.scale_x = kShotScale;
        k.object.scale_y = kShotScale;
        k.object.scale_z = kShotScale;
    }
    frames = static_cast<std::int16_t>(frames + 1);
    if (frames >= kShotFrames || k.object.y < 0.0f) {
        k.object.state = kStateDefeated;
        k.work.speed = 0.0f;
    }
    k.call().arg(k.object.address()).call_at(fn3::velm_object_set_velocity_from_heading_pitch);
}

void velm_s33_shot_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s33_shot_update, kRomAddress, velm_s33_shot_update)) {
        return;
    }
    dispatch(k, velm_s33_shot_fly, velm_current_object_destroy_with_drop);
}

void velm_s33_impact_play(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
    }
    if (k.animation_ended()) {
        k.destroy();
    }
}

void velm_s33_impact_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s33_impact_update, kRomAddress, velm_s33_impact_update)) {
        return;
    }
    dispatch(k, velm_s33_impact_play, nullptr);
}

void velm_s33_fan_shot_fly(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto& frames = k.work.counter[0];
    const GuestField<float> target{k.mem(), k.work.address() + kTargetScale};
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
        const std::int16_t i = k.work.counter[kToldIndexWord];
        k.object.rotation_y = k.wrap(k.object.rotation_y, kFanSpread * static_cast<float>(i));
        const double p = static_cast<double>(i) * k.constant(kFanScaleFactor);
        target = static_cast<float>(p < 0.0 ? k.constant(kFanScaleBaseBelow) + p : k.constant(kFanScaleBaseAbove) - p);
        k.work.speed = kFanSpeed;
        frames = 0;
        k.work.heading = k.object.rotation_y;
    }
    const double s = k.object.scale_x;
    const float eased = static_cast<float>(s + (static_cast<double>(target.get()) - s) * k.constant(kFanEasing));
    k.object.scale_x = k.equation(site::kFanShotScaleXSite, eased);
    k.object.scale_z = k.equation(site::kFanShotScaleZSite, eased);
    k.object.scale_y = k.equation(site::kFanShotScaleYSite, eased);
    k.set_velocity_from_heading();
    frames = static_cast<std::int16_t>(frames + 1);
    if (frames >= kFanFreeFrames && k.move_blocked(kFanStageMode, kFanAhead, {0.0f, 0.0f, 0.0f})) {
        k.enter(kStateDefeated);
        k.start_animation(k.object.address(), kEndAnimation);
        k.work.velocity_x = 0.0f;
        k.work.velocity_z = 0.0f;
    }
}

void velm_s33_fan_shot_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s33_fan_shot_update, kRomAddress, velm_s33_fan_shot_update)) {
        return;
    }
    dispatch(k, velm_s33_fan_shot_fly, velm_s33_finish_after_animation);
}
