// Kinds 316 and 317, the fliers.
#include "game/section05/fliers.h"

#include "game/section00/random_angles.h"
#include "game/section03/object_creation.h"
#include "game/section03/object_orientation.h"
#include "game/section03/pickup_states.h"
#include "game/section03/world_module.h"
#include "game/section05/addresses.h"
#include "game/section05/hook_sites.h"

using namespace game::section05;
using namespace game::stage_overlays;

namespace fliers {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr std::uint32_t kBlinkSlot = 2;
constexpr std::int32_t kFlierBlinkBase = 50;
constexpr std::int32_t kCirclerBlinkBase = 30;
constexpr float kTopAboveHome = 700.0f;
constexpr float kFlightSpeed = 10.0f;
constexpr float kPitchSpeed = 15.0f;
constexpr float kRisePitch = 358.0f;
constexpr float kRiseTurn = 5.0f;
constexpr float kPitchStep = -2.0f;
constexpr float kPitchSteepest = 300.0f;
constexpr std::int16_t kWingBeatTicks = 5;
constexpr std::uint32_t kWingSound = 291;
constexpr float kClimbTurn = 10.0f;
constexpr float kClimbPitch = 300.0f;
constexpr float kDescentAboveHome = 150.0f;
constexpr float kDescentReach = 100.0f;
constexpr float kReleaseBelow = -50.0f;
constexpr std::int32_t kChildDelivered = 2;
constexpr float kDownSpin = 15.0f;
constexpr float kDownPitch = 270.0f;
constexpr float kSettledRollFrom = 300.0f;
constexpr float kSettledRollTo = 90.0f;
constexpr float kCircleSpeed = 15.0f;
constexpr float kCircleTurn = 2.0f;
constexpr float kCircleAboveGround = 150.0f;
constexpr float kVanishProbeHeight = 50.0f;
enum Rise : std::int16_t { kWindingUp = 0, kFlying = 1 };
enum Deliver : std::int16_t { kDescending = 0, kClimbing = 1 };

// Part 2 blinks once when `counter` reaches `interval`, and a new interval of `base` and up to
// `base` - 1 more ticks is drawn.
void blink(const EnemyKind& k, const GuestField<std::int16_t>& counter, const GuestField<std::int16_t>& interval,
           std::uint32_t script, std::int32_t base) {
    if (counter < interval) {
        counter = static_cast<std::int16_t>(counter + 1);
        return;
    }
    k.play_script_once(kBlinkSlot, script);
    interval = static_cast<std::int16_t>(base + k.random_below(base));
    counter = 0;
}

float top_height(const EnemyKind& k) { return static_cast<float>(k.work.home_y) + kTopAboveHome; }

void wing_beat(const EnemyKind& k, const GuestField<std::int16_t>& beats) {
    beats = static_cast<std::int16_t>(beats + 1);
    if (beats == kWingBeatTicks) {
        beats = 0;
        play_slot0_sound(k, kWingSound, 1);
    }
}

void fly(const EnemyKind& k) {
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
}

void set_running(const EnemyKind& k, std::uint32_t run) { k.call().arg(run).call_at(fn3::velm_world_set_running); }

// True while kind 316 holds the world still: from the set-up of its wake, which stopped the world,
// until it leaves its delivery.
bool holds_world_still(const EnemyKind& k) {
    return k.object.state == kFlierDeliver || (k.object.state == kFlierRise && k.work.first_call != 0);
}

// A heading turned by `step` stored at `heading_site` and copied into the yaw at `yaw_site`.
void circle(const EnemyKind& k, float step, std::uint32_t heading_site, std::uint32_t yaw_site) {
    const float turned = k.wrap(k.work.heading, step);
    k.work.heading = k.equation(heading_site, turned);
    k.object.rotation_y = k.equation(yaw_site, turned);
}

float fold(const EnemyKind& k, float angle) {
    return k.call().f12(angle).call_at(fn0::velm_angle_fold_right_half).f0();
}

void carry_item(const EnemyKind& k) {
    const std::int32_t r = k.random_below(3);
    const std::uint32_t list = kCarriedItemLists[r == 0 ? 0 : r == 1 ? 1 : 2];
    const std::uint32_t item = k.call()
                                   .arg(k.object.address())
                                   .arg(0u)
                                   .arg(list)
                                   .arg_float_bits(k.object.x)
                                   .arg_float_bits(k.object.y)
                                   .arg_float_bits(k.object.z)
                                   .arg_float_bits(k.object.rotation_y)
                                   .call_at(fn3::velm_object_create_child)
                                   .v0();
    if (item == 0) {
        return;
    }
    game::section00::velm_object_record{k.mem(), item}.state = kChildDelivered;
    k.call().arg(item).call_at(fn3::velm_pickup_apply_kind_scale);
    k.turn_axes(item);
}

}  // namespace fliers

void velm_s5_kind316_contact(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code != kContactHit && code != kContactLastHitPoint) {
        return;
    }
    // Shot down while it holds the world still, it lets the world run again: its own exit, which
    // would have done so, is never reached from the down state.
    if (fliers::holds_world_still(k)) {
        fliers::set_running(k, 1);
    }
    k.end_by_contact(kStateDefeated);
}

void velm_s5_kind316_state100(std::uint8_t* rdram, guest_context* ctx) {
    using namespace fliers;
    const EnemyKind k{rdram, ctx};
    const GuestField<std::int16_t> step = k.work.counter[0];
    const GuestField<std::int16_t> beats = k.work.counter[1];
    if (k.first_run()) {
        k.stop();
        k.call().arg(k.object.address()).arg(0u).call_at(fn3::velm_object_set_contact_damage);
        k.start_animation(k.object.address(), 3);
        beats = 0;
        step = kWindingUp;
        set_running(k, 0);
        k.call().arg(1u).arg(k.object.address()).call_at(fn3::velm_object_set_running);
    }
    if (step == kWindingUp && k.animation_ended_unsampled()) {
        k.start_animation(k.object.address(), 4);
        k.work.speed = kFlightSpeed;
        k.work.pitch = kRisePitch;
        k.work.vertical_speed = kPitchSpeed;
        step = kFlying;
    }
    if (step != kFlying) {
        return;
    }
    wing_beat(k, beats);
    circle(k, kRiseTurn, site::kFlierRiseHeadingSite, site::kFlierRiseYawSite);
    if (k.work.pitch > kPitchSteepest) {
        const float pitch = k.wrap(k.work.pitch, kPitchStep);
        k.work.pitch = k.equation(site::kFlierRisePitchSite, pitch);
        k.object.rotation_x = k.equation(site::kFlierRiseRotationSite, pitch);
    } else {
        k.work.vertical_speed = k.equation(site::kFlierRisePitchSpeedSite, k.work.vertical_speed + 1.0f);
    }
    fly(k);
    if (k.object.y > top_height(k)) {
        k.enter(kFlierDeliver);
    }
}

void velm_s5_kind316_state101(std::uint8_t* rdram, guest_context* ctx) {
    using namespace fliers;
    const EnemyKind k{rdram, ctx};
    const GuestField<std::int16_t> step = k.work.counter[0];
    const GuestField<std::int16_t> beats = k.work.counter[1];
    const GuestField<float> easing = k.work.value_float[5];
    if (k.first_run()) {
        k.work.speed = kFlightSpeed;
        k.work.vertical_speed = kPitchSpeed;
        beats = 0;
        step = kDescending;
        easing = 0.0f;
        carry_item(k);
    }
    wing_beat(k, beats);
    if (step == kClimbing) {
        k.work.heading = k.equation(site::kFlierClimbHeadingSite, k.wrap(k.work.heading, kClimbTurn));
        const float m = kClimbPitch - k.work.pitch;
        easing = m;
        if (m > 180.0f) {
            easing = m - 360.0f;
        } else if (m < -180.0f) {
            easing = m + 360.0f;
        }
        easing = static_cast<float>(static_cast<double>(easing) * k.constant(kFlierPitchEasing));
        k.work.pitch = k.equation(site::kFlierClimbPitchSite, k.wrap(k.work.pitch, easing));
        if (k.object.y > top_height(k)) {
            set_running(k, 1);
            k.destroy();
            return;
        }
    }
    if (step == kDescending) {
        k.work.heading = k.equation(site::kFlierDescendHeadingSite, k.wrap(k.work.heading, kRiseTurn));
        const float d = (static_cast<float>(k.work.home_y) + kDescentAboveHome) - k.object.y;
        const float toward = k.call().f12(d).f14(kDescentReach).call_at(fn0::velm_atan2_deg_reverse).f0();
        k.work.pitch = fold(k, toward);
        if (d >= kReleaseBelow) {
            step = kClimbing;
            if (k.work.child[0] != -1) {
                k.call().arg(k.object.address()).arg(0u).call_at(fn3::velm_object_detach_child);
            }
        }
    }
    k.object.rotation_x = k.equation(site::kFlierDeliverRotationSite, k.work.pitch);
    k.object.rotation_y = k.equation(site::kFlierDeliverYawSite, k.work.heading);
    fly(k);
}

void velm_s5_kind316_state10(std::uint8_t* rdram, guest_context* ctx) {
    using namespace fliers;
    const EnemyKind k{rdram, ctx};
    const GuestField<float> scale = k.work.value_float[4];
    if (k.first_run()) {
        k.stop();
        k.start_animation(k.object.address(), 4);
        k.work.speed = kFlightSpeed;
        k.work.pitch = kDownPitch;
        k.work.vertical_speed = kPitchSpeed;
        scale = 1.0f;
    }
    circle(k, kDownSpin, site::kFlierDownHeadingSite, site::kFlierDownYawSite);
    const float roll = fold(k, k.object.rotation_x);
    k.object.rotation_x = roll;
    if (roll > kSettledRollFrom || roll <= kSettledRollTo) {
        k.object.rotation_x = k.equation(site::kFlierDownRotationSite, k.wrap(roll, kPitchStep));
    }
    fly(k);
    if (k.object.y > top_height(k)) {
        scale = k.equation(site::kFlierDownScaleSite,
                           static_cast<float>(static_cast<double>(scale) - k.constant(kFlierShrinkStep)));
    }
    if (k.constant(kFlierGoneScale) >= static_cast<double>(scale)) {
        k.destroy();
    } else {
        k.set_scale(scale);
    }
}

void velm_s5_kind316_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s5_kind316_behaviour, kRomAddress, velm_s5_kind316_behaviour)) {
        return;
    }
    fliers::blink(k, k.work.counter[7], k.work.counter[8], kFlierBlinkScript, fliers::kFlierBlinkBase);
    run_state_routine(k, {{kStateDefeated, velm_s5_kind316_state10},
                          {kFlierRise, velm_s5_kind316_state100},
                          {kFlierDeliver, velm_s5_kind316_state101},
                          {kFlierIdle, velm_current_object_start_once}});
    // Taken by the culler while it holds the world still (it flies on in a stopped world, and so
    // may leave the view's reach), it lets the world run on its last tick, as its exit would have.
    if (k.leaving_by_cull() && fliers::holds_world_still(k)) {
        fliers::set_running(k, 1);
    }
}

void velm_s5_kind317_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace fliers;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = kCircleSpeed;
        k.work.vertical_speed = 0.0f;
        k.start_animation(k.object.address(), 0);
        k.work.counter[1] = 0;
        k.work.counter[0] = 0;
    }
    blink(k, k.work.counter[0], k.work.counter[1], kCirclerBlinkScript, kCirclerBlinkBase);
    k.work.heading = k.equation(site::kCirclerHeadingSite, k.wrap(k.work.heading, kCircleTurn));
    fly(k);
    ground_follow(k);
    k.object.y = k.object.y + kCircleAboveGround;
    k.object.rotation_y = k.equation(site::kCirclerYawSite, k.work.heading);
}

void velm_s5_kind317_state10(std::uint8_t* rdram, guest_context* ctx) {
    using namespace fliers;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.stop();
        k.work.pitch = kDownPitch;
        k.work.vertical_speed = kPitchSpeed;
    }
    circle(k, kDownSpin, site::kCirclerDownHeadingSite, site::kCirclerDownYawSite);
    fly(k);
    if (k.move_blocked(1, 0.0f, {0.0f, kVanishProbeHeight, 0.0f})) {
        k.destroy();
    }
}

void velm_s5_kind317_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s5_kind317_behaviour, kRomAddress, velm_s5_kind317_behaviour)) {
        return;
    }
    run_state_routine(k, {{kFlierIdle, velm_s5_kind317_state1}, {kStateDefeated, velm_s5_kind317_state10}});
}
