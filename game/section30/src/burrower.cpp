// Kind 320, the burrower.
#include "game/section30/burrower.h"

#include "game/section00/sprite_anims.h"
#include "game/section30/addresses.h"
#include "game/section30/hook_sites.h"
#include "member_steps.h"
#include "runtime/guest_arith.h"

using namespace game::section30;
using namespace game::stage_overlays;

namespace burrower {

constexpr float kBuriedOffset = -110.0f;
constexpr float kWalkingOffset = 100.0f;
constexpr float kUpsideDown = 180.0f;
constexpr float kWakeRadius = 300.0f;
constexpr float kLeaveRadius = 700.0f;
constexpr float kRiseAmplitude = 60.0f;
constexpr float kRising = 270.0f;
constexpr float kSinking = 90.0f;
constexpr float kAmplitudeStep = 4.0f;
constexpr float kRightingFrom = 20.0f;
constexpr float kRightingStep = -15.0f;
constexpr float kFallProbe = -100.0f;
constexpr float kSinkProbe = 110.0f;
constexpr float kSinkAmplitude = 5.0f;
constexpr float kTopSpeed = 20.0f;
constexpr float kSpeedUp = 1.0f;
constexpr float kBrake = 2.0f;
constexpr float kAfterBumpSpeed = 10.0f;
constexpr float kTurn = 10.0f;
constexpr float kWobbleStep = 20.0f;
constexpr float kWobbleSwing = 15.0f;
constexpr std::uint32_t kProbeMode = 1;
constexpr float kProbeDistance = 100.0f;
constexpr float kSpin = 40.0f;
constexpr std::int16_t kDyingFrames = 18;
constexpr std::uint32_t kRiseSound = 235;

enum Phase : std::int16_t { kRise = 0, kFall = 1, kWalk = 2, kStop = 3, kSink = 4, kSunk = 5 };
enum Animation : std::uint32_t { kRiseAnimation = 1, kWalkAnimation = 2 };
constexpr std::uint32_t kScriptPart = 2;

void start_script(const EnemyKind& k, std::uint32_t script) { k.start_sprite_anim(kScriptPart, script); }

bool walking(std::int16_t phase) { return phase == kWalk || phase == kStop; }

void right_itself(const EnemyKind& k, std::uint32_t site) {
    k.object.rotation_z = k.equation(site, k.wrap(k.object.rotation_z, kRightingStep));
}

void by_phase(const EnemyKind& k) {
    const auto phase = k.work.counter[kPhaseCounter];
    const auto bump = k.work.counter[kBumpCounter];
    if (phase == kRise) {
        const float lower = k.work.vertical_speed - kAmplitudeStep;
        k.work.vertical_speed = k.equation(site::kBurrowerRiseSite, lower);
        if (k.work.vertical_speed <= 0.0f) {
            k.work.pitch = kSinking;
            phase = kFall;
        }
        if (k.work.vertical_speed <= kRightingFrom && k.object.rotation_z > 0.0f) {
            right_itself(k, site::kBurrowerRiseRollSite);
        }
    } else if (phase == kFall) {
        if (k.object.rotation_z > 0.0f) {
            right_itself(k, site::kBurrowerFallRollSite);
        }
        k.work.vertical_speed = k.equation(site::kBurrowerFallSite, k.work.vertical_speed + kAmplitudeStep);
        if (k.probe_floor(kFallProbe).result != 0) {
            k.work.vertical_speed = 0.0f;
            k.object.rotation_z = 0.0f;
            k.start_animation(k.object.address(), kWalkAnimation);
            start_script(k, kBurrowerWalkScript);
            phase = kWalk;
        }
    } else if (phase == kWalk) {
        if (bump == 0 && k.work.speed < kTopSpeed) {
            k.work.speed = k.equation(site::kBurrowerWalkSpeedSite, k.work.speed + kSpeedUp);
        }
        if (!k.player_within_flat(kLeaveRadius)) {
            start_script(k, kBurrowerWaitScript);
            phase = kStop;
        }
    } else if (phase == kStop) {
        k.work.speed = k.equation(site::kBurrowerStopSpeedSite, k.work.speed - kBrake);
        if (k.work.speed <= 0.0f) {
            k.work.vertical_speed = kSinkAmplitude;
            k.work.pitch = kSinking;
            phase = kSink;
        }
    } else if (phase == kSink) {
        if (k.probe_floor(kSinkProbe).result != 0) {
            k.work.vertical_speed = 0.0f;
            k.enter(kBurrowerBuried);
            phase = kSunk;
        }
    }
}

// The heading toward the player swung side to side by the wobble.
void wobble(const EnemyKind& k) {
    const auto angle = k.work.counter[kTurnLengthCounter];
    angle = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(angle.get()), kWobbleStep)));
    const auto radians = static_cast<float>(static_cast<double>(angle.get()) * k.constant(kBurrowerWobbleRadians));
    const float swing = kWobbleSwing * k.sin(radians);
    k.work.heading = k.equation(site::kBurrowerWobbleSite, k.wrap(k.work.heading, swing));
}

}  // namespace burrower

void velm_s30_k320_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kBurrowerList, false);
    if (created != 0) {
        GuestCall{rdram, ctx}
            .arg(created)
            .arg(burrower::kScriptPart)
            .arg(kBurrowerWaitScript)
            .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
    }
}

void velm_s30_k320_buried(std::uint8_t* rdram, guest_context* ctx) {
    using namespace burrower;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        k.object.rotation_z = kUpsideDown;
    }
    k.set_velocity_from_heading();
    k.set_vertical_velocity_from_pitch();
    glue_to_ground(k, kBuriedOffset);
    if (k.player_within_flat(kWakeRadius)) {
        k.enter(kBurrowerOut);
        k.start_animation(k.object.address(), kRiseAnimation);
    }
}

// Out of the ground: rise, fall, walk, stop and sink, one phase after the other.
void velm_s30_remaining_80220A10(std::uint8_t* rdram, guest_context* ctx) {
    using namespace burrower;
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[kPhaseCounter];
    const auto bump = k.work.counter[kBumpCounter];
    const auto kept_rise = k.work.value_float[kAngleValue];
    if (k.first_run()) {
        k.work.vertical_speed = kRiseAmplitude;
        k.work.pitch = kRising;
        k.work.speed = 0.0f;
        k.work.counter[kTurnLengthCounter] = 0;
        bump = 0;
        phase = kRise;
        kept_rise = 0.0f;
        k.play_sound(kRiseSound);
    }
    by_phase(k);
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
        bump = 1;
    }
    k.set_vertical_velocity_from_pitch();
    kept_rise = k.work.velocity_y.get();
    k.set_velocity_from_heading();
    if (k.move_blocked(kProbeMode, kProbeDistance, {0.0f, 0.0f, 0.0f}) && walking(phase)) {
        k.work.heading = k.bounce_heading();
        bump = 1;
    }
    k.work.velocity_y = kept_rise.get();
    if (bump == 1) {
        const float slower = k.work.speed - kBrake;
        const bool stopped = slower <= 0.0f;
        k.work.speed = k.equation(site::kBurrowerBumpSpeedSite, stopped ? kAfterBumpSpeed : slower);
        if (stopped) {
            bump = 0;
            k.work.heading = k.object.rotation_y.get();
        }
    } else {
        k.work.heading = k.equation(site::kBurrowerTurnSite, k.turn_toward_player(kTurn));
        if (phase == kWalk) {
            wobble(k);
        }
        k.object.rotation_y = k.equation(site::kBurrowerYawSite, k.work.heading);
    }
    if (walking(phase)) {
        glue_to_ground(k, kWalkingOffset);
    }
}

void velm_s30_k320_dying(std::uint8_t* rdram, guest_context* ctx) {
    using namespace burrower;
    const EnemyKind k{rdram, ctx};
    const auto frames = k.work.counter[kPhaseCounter];
    if (k.first_run()) {
        frames = 0;
        k.stop();
        k.start_animation(k.object.address(), kWalkAnimation);
    }
    k.object.rotation_z = k.equation(site::kBurrowerSpinSite, k.wrap(k.object.rotation_z, kSpin));
    frames = static_cast<std::int16_t>(frames + 1);
    if (frames > kDyingFrames) {
        k.destroy();
    }
}

void velm_s30_k320_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s30_k320_update, kRomAddress, velm_s30_k320_update)) {
        return;
    }
    switch (k.object.state) {
        case kBurrowerBuried:
            k.call().call(velm_s30_k320_buried);
            break;
        case kBurrowerOut:
            k.call().call(velm_s30_remaining_80220A10);
            break;
        case kStateDefeated:
            k.call().call(velm_s30_k320_dying);
            break;
        default:
            break;
    }
}
