// The seeker, the shot, the puff and the burst.
#include "game/section36/projectiles_and_effects.h"

#include "game/section03/object_motion.h"
#include "game/section03/object_update.h"
#include "game/section36/addresses.h"
#include "game/section36/functions.h"
#include "game/section36/hook_sites.h"
#include "kind_steps.h"
#include "runtime/guest_arith.h"

using namespace game::section36;
using namespace game::stage_overlays;
namespace fn3 = game::section03::fn;

namespace projectiles_and_effects {

// The seeker: a random delay of up to 90 frames, a rise of 300 from -100 in steps of 5 degrees,
// 20 frames hovering, then a chase that speeds up by 2 a frame and sinks toward height 50.
constexpr std::uint32_t kSeekerScript = 0x80222764;
constexpr float kSeekerStartScale = 0.1f;
constexpr std::int32_t kLongestDelay = 90;
constexpr std::uint32_t kRiseSound = 235;
constexpr float kRiseStep = 5.0f;
constexpr float kRiseTravel = 300.0f;
constexpr float kRiseFloor = -100.0f;
constexpr std::int16_t kRiseEnd = 90;
constexpr std::int16_t kHoverFrames = 20;
constexpr float kChaseSpeed = 6.0f;
constexpr float kChaseGain = 2.0f;
constexpr float kChaseHeight = 50.0f;
constexpr float kSeekerTurn = 2.0f;
constexpr float kSeekerSpin = 10.0f;
constexpr std::uint32_t kSeekerProbe = 3;
constexpr float kSeekerProbeAhead = 30.0f;
constexpr std::uint32_t kSeekerGrowth = 0x80222900;
constexpr std::uint32_t kSinkRate = 0x80222910;
// The shot.
constexpr float kShotSpeed = 25.0f;
constexpr std::uint32_t kShotProbe = 3;
constexpr float kShotProbeAhead = 30.0f;
// The puff and the burst: their per-frame change of scale, the burst's start and shrink.
constexpr std::uint32_t kPuffStep = 0x80222918;
constexpr std::uint32_t kBurstScript = 0x802227D0;
constexpr float kBurstScale = 3.5f;
constexpr float kBurstShrinkFrom = 270.0f;
constexpr std::uint32_t kBurstShrink = 0x80222920;
// The work float that holds the puff's model scale.
constexpr std::uint32_t kModelScaleValue = 4;

void seeker_first_frame(const EnemyKind& k) {
    k.start_sprite_anim(2, kSeekerScript);
    set_scales(k, kSeekerStartScale);
    k.work.speed = 0.0f;
    k.work.counter[kSeekerPhase] = kSeekerWaiting;
    k.work.counter[kSeekerCount] = static_cast<std::int16_t>(k.random_below(kLongestDelay));
    k.turn_axes(k.object.address());
}

void seeker_phase(const EnemyKind& k) {
    const auto phase = k.work.counter[kSeekerPhase];
    const auto count = k.work.counter[kSeekerCount];
    switch (phase) {
        case kSeekerWaiting:
            count = static_cast<std::int16_t>(count - 1);
            if (count <= 0) {
                count = 0;
                k.play_sound(kRiseSound);
                phase = kSeekerRising;
            }
            return;
        case kSeekerRising: {
            if (k.object.scale_x < 1.0f) {
                store_scales_xyz(k,
                                 static_cast<float>(static_cast<double>(k.object.scale_x) + k.constant(kSeekerGrowth)),
                                 {site::kSeekerGrowXSite, site::kSeekerGrowYSite, site::kSeekerGrowZSite});
            }
            count = static_cast<std::int16_t>(guest_trunc_w(k.wrap(count, kRiseStep)));
            const float s = k.sin(static_cast<float>(static_cast<double>(count) * k.constant(kRiseFactor)));
            k.object.y = k.equation(site::kSeekerRiseHeightSite, kRiseTravel * s + kRiseFloor);
            if (count >= kRiseEnd) {
                count = 0;
                phase = kSeekerHovering;
            }
            return;
        }
        case kSeekerHovering:
            count = static_cast<std::int16_t>(count + 1);
            if (count == kHoverFrames) {
                k.work.speed = kChaseSpeed;
                phase = kSeekerChasing;
            }
            return;
        case kSeekerChasing: {
            k.work.speed = k.equation(site::kSeekerSpeedSite, k.work.speed + kChaseGain);
            const float h = k.object.y;
            k.object.y = k.equation(site::kSeekerSinkSite,
                                    static_cast<float>(static_cast<double>(h) +
                                                       static_cast<double>(kChaseHeight - h) * k.constant(kSinkRate)));
            return;
        }
        default:
            return;
    }
}

}  // namespace projectiles_and_effects

void velm_s36_seeker_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace projectiles_and_effects;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s36_seeker_behaviour, kRomAddress, velm_s36_seeker_behaviour)) {
        return;
    }
    if (k.first_run()) {
        seeker_first_frame(k);
    }
    seeker_phase(k);
    const std::int16_t phase = k.work.counter[kSeekerPhase];
    if (phase >= kSeekerRising && phase <= kSeekerChasing) {
        k.work.heading = k.equation(site::kSeekerHeadingSite, k.turn_toward_player(kSeekerTurn));
    }
    k.object.rotation_y = k.equation(site::kSeekerYawSite, k.work.heading);
    k.object.rotation_x = k.equation(site::kSeekerSpinSite, k.wrap(k.object.rotation_x, kSeekerSpin));
    k.set_velocity_from_heading();
    if (k.move_blocked(kSeekerProbe, kSeekerProbeAhead, {0.0f, 0.0f, 0.0f})) {
        k.destroy();
    }
}

void velm_s36_shot_fly(std::uint8_t* rdram, guest_context* ctx) {
    using namespace projectiles_and_effects;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[0] = 0;
        k.work.heading = k.object.rotation_y.get();
        k.work.speed = kShotSpeed;
        k.work.pitch = k.object.rotation_x.get();
    }
    k.set_scale(1.0f);
    if (k.object.y <= 0.0f) {
        k.object.y = 0.0f;
        k.work.speed = 0.0f;
        k.object.state = kStateDefeated;
    }
    k.call().arg(k.object.address()).call_at(fn3::velm_object_set_velocity_from_heading_pitch);
    if (k.move_blocked(kShotProbe, kShotProbeAhead, {0.0f, 0.0f, 0.0f})) {
        k.object.state = kStateDefeated;
    }
}

void velm_s36_shot_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s36_shot_behaviour, kRomAddress, velm_s36_shot_behaviour)) {
        return;
    }
    live_or_end(k, velm_s36_shot_fly, velm_current_object_puff_and_destroy);
}

void velm_s36_puff_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace projectiles_and_effects;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s36_puff_behaviour, kRomAddress, velm_s36_puff_behaviour)) {
        return;
    }
    const auto model_scale = k.work.value_float[kModelScaleValue];
    if (k.first_run()) {
        model_scale = 1.0f;
    }
    const double d = k.constant(kPuffStep);
    model_scale = k.equation(site::kPuffModelScaleSite, static_cast<float>(static_cast<double>(model_scale) - d));
    k.set_scale(model_scale);
    store_scales(k, static_cast<float>(static_cast<double>(k.object.scale_x) + d),
                 {site::kPuffScaleXSite, site::kPuffScaleZSite, site::kPuffScaleYSite});
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    if (d >= static_cast<double>(model_scale)) {
        k.destroy();
    }
}

void velm_s36_burst_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace projectiles_and_effects;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s36_burst_behaviour, kRomAddress, velm_s36_burst_behaviour)) {
        return;
    }
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
        k.start_sprite_anim(2, kBurstScript);
        set_scales(k, kBurstScale);
    }
    if (k.animation_time() < kBurstShrinkFrom) {
        return;
    }
    const double d = k.constant(kBurstShrink);
    if (static_cast<double>(k.object.scale_x) > d) {
        store_scales_xyz(k, static_cast<float>(static_cast<double>(k.object.scale_x) - d),
                         {site::kBurstShrinkXSite, site::kBurstShrinkYSite, site::kBurstShrinkZSite});
    } else {
        k.destroy();
    }
}
