// The hopper, the swimmer and the charger.
#include "game/section36/minions.h"

#include "game/section00/object_parts.h"
#include "game/section03/effect_creators.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section03/object_update.h"
#include "game/section36/addresses.h"
#include "game/section36/functions.h"
#include "game/section36/hook_sites.h"
#include "kind_steps.h"

using namespace game::section36;
using namespace game::stage_overlays;
namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

namespace minions {

// Section 3 names two routines the swimmer calls otherwise:
// velm_object_contact_pitch_reversed is velm_object_angle_e8_reversed;
// velm_collision_bounce_selector is velm_move_guard_pattern.

// What the hopper and the charger share: they start small and fall, grow while they fall, land at
// height 0 and move with a probe 50 ahead.
constexpr float kStartScale = 0.2f;
constexpr float kFallGravity = -10.0f;
constexpr float kProbeAhead = 50.0f;
constexpr std::uint32_t kWallProbe = 3;
// The hopper: its hop, its squash in steps of 20 degrees, its dying flattening toward y scale 3.
constexpr float kHopSpeed = 15.0f;
constexpr float kHopRise = 30.0f;
constexpr float kHopGravity = 2.0f;
constexpr float kLandedSpeed = 1.0f;
constexpr std::int16_t kSquashStep = 20;
constexpr std::int16_t kSquashEnd = 180;
constexpr float kStretchTarget = 3.0f;
constexpr std::uint32_t kHopperGrowth = 0x80222880;
constexpr std::uint32_t kFlattenLimit = 0x802228A8;
constexpr std::uint32_t kFlattenRate = 0x802228B0;
enum HopperPhase : std::int16_t { kJump = 0, kAir = 1, kSquash = 2 };
// The swimmer: its start delay, its turning window and stroke, the height band it keeps to.
constexpr float kSwimSpeed = 10.0f;
constexpr std::int16_t kStartDelay = 20;
constexpr std::int32_t kStartDelaySpread = -4;
constexpr float kSwimRate = 2.0f;
constexpr float kTurningWindow = 24.0f;
constexpr float kStrokePeak = 40.0f;
constexpr float kStrokeEnd = 48.0f;
constexpr float kTurnStep = 5.0f;
constexpr std::int32_t kTurnModes = 4;
constexpr float kLowest = 200.0f;
constexpr float kHighest = 1200.0f;
constexpr float kBandInset = 5.0f;
constexpr float kHalfTurn = 180.0f;
constexpr std::uint32_t kStrokeSpeedFactor = 0x802228B8;
constexpr std::uint32_t kSwimmerShrink = 0x802228C0;
enum SwimmerPhase : std::int16_t { kStarting = 0, kFirstStroke = 1, kSwimming = 2 };
enum TurnMode : std::int16_t { kTowardPlayer = 0, kUpRight = 1, kDown = 2, kDownRight = 3 };
// The charger: its fall, brake, 60-frame charge, puffs every third frame and its burst.
constexpr float kChargeSpeed = 10.0f;
constexpr float kBrake = 1.0f;
constexpr std::int16_t kChargeFrames = 60;
constexpr std::int16_t kTrailFrames = 3;
constexpr float kPuffAbove = 110.0f;
constexpr float kPuffSway = 5.0f;
constexpr float kPuffPitch = 270.0f;
constexpr float kPuffScale = 0.7f;
constexpr std::uint32_t kChargerProbe = 4;
constexpr float kBurstAbove = 30.0f;
constexpr float kBurstScale = 2.0f;
constexpr std::uint32_t kChargerGrowth = 0x802228C8;
constexpr std::uint32_t kChargeBrake = 0x802228D0;
enum ChargerPhase : std::int16_t { kFalling = 0, kBraking = 1, kCharging = 2 };
// The swimmer's stroke time, half its animation's time.
constexpr std::uint32_t kStrokeValue = 4;

bool fall_and_land(const EnemyKind& k) {
    return k.call()
               .arg(k.object.address())
               .arg_float_bits(0.0f)
               .arg_float_bits(0.0f)
               .arg_float_bits(kFallGravity)
               .arg_float_bits(0.0f)
               .call_at(fn3::velm_object_fall_and_land)
               .v0() != 0;
}

void set_vertical_motion(const EnemyKind& k, float rise, float gravity) {
    k.call()
        .arg(k.object.address())
        .arg_float_bits(rise)
        .arg_float_bits(gravity)
        .call_at(fn3::velm_object_set_vertical_motion);
}

// Below scale 1, all three scales grown by the double at `growth`.
void grow(const EnemyKind& k, std::uint32_t growth, const ScaleSites& sites) {
    if (k.object.scale_x < 1.0f) {
        store_scales(k, static_cast<float>(static_cast<double>(k.object.scale_x) + k.constant(growth)), sites);
    }
}

float pitch_toward_player(const EnemyKind& k, float step) {
    return k.call()
        .arg(k.object.address())
        .arg_float_bits(step)
        .call_at(fn3::velm_object_turn_pitch_toward_player)
        .f0();
}

// One of the swimmer's turns between strokes; mode 2 lowers the pitch on top of mode 3's turn.
void turn_between_strokes(const EnemyKind& k, std::int16_t mode) {
    switch (mode) {
        case kTowardPlayer:
            k.work.heading = k.equation(site::kSwimmerAimHeadingSite, k.turn_toward_player(kTurnStep));
            k.work.pitch = k.equation(site::kSwimmerTurnPitchSite, pitch_toward_player(k, kTurnStep));
            return;
        case kUpRight:
            k.work.heading = k.equation(site::kSwimmerTurnHeadingSite, k.wrap(k.work.heading, kTurnStep));
            k.work.pitch = k.equation(site::kSwimmerTurnPitchSite, k.wrap(k.work.pitch, kTurnStep));
            return;
        case kDown:
            k.work.heading = k.equation(site::kSwimmerLowerHeadingSite, k.wrap(k.work.heading, -kTurnStep));
            k.work.pitch = k.equation(site::kSwimmerLowerPitchSite, k.wrap(k.work.pitch, -kTurnStep));
            [[fallthrough]];
        case kDownRight:
            k.work.heading = k.equation(site::kSwimmerTurnHeadingSite, k.wrap(k.work.heading, kTurnStep));
            k.work.pitch = k.equation(site::kSwimmerTurnPitchSite, k.wrap(k.work.pitch, -kTurnStep));
            return;
        default:
            return;
    }
}

// The swimmer's stroke: the turning window while the stroke time is 24 or less, else the speed
// rising to the stroke's peak at 40 and falling again.
void stroke(const EnemyKind& k) {
    const auto turned_away = k.work.counter[kMinionCount];
    const auto mode = k.work.counter[kMinionMode];
    const auto stroke_time = k.work.value_float[kStrokeValue];
    const float t = k.animation_time();
    const bool at_start = k.frame_reached_short(0.0f, frame_site(kSectionNumber, site::kSwimmerStrokeFrameSite), false);
    stroke_time = at_start ? 0.0f : t / 2.0f;
    const float s = stroke_time;
    if (s <= kTurningWindow) {
        if (turned_away == 1) {
            turned_away = 0;
            k.work.heading = k.object.rotation_y.get();
            k.work.pitch = k.object.rotation_x.get();
        }
        k.work.speed = 0.0f;
        if (s == 0.0f) {
            mode = static_cast<std::int16_t>(k.random_below(kTurnModes));
        }
        turn_between_strokes(k, mode);
        return;
    }
    const float v = s < kStrokePeak ? s - kTurningWindow : kStrokeEnd - s;
    k.work.speed = k.equation(site::kSwimmerStrokeSpeedSite,
                              static_cast<float>(static_cast<double>(v) * k.constant(kStrokeSpeedFactor)));
}

void swimmer_first_frame(const EnemyKind& k) {
    k.call().arg(k.object.address()).arg(0u).call_at(fn0::velm_object_part_copy_model_data);
    k.work.speed = kSwimSpeed;
    k.work.heading = k.object.rotation_y.get();
    k.work.pitch = k.object.rotation_x.get();
    k.start_animation(k.object.address(), 0);
    set_paused(k, true);
    for (const std::uint32_t n : {kBounceOff, kMinionCount, kMinionPhase, kSwimmerCleared, kMinionMode}) {
        k.work.counter[n] = 0;
    }
    k.work.counter[kSwimmerStartDelay] = static_cast<std::int16_t>(kStartDelay + k.random_below(kStartDelaySpread));
    k.work.value_float[kStrokeValue] = 0.0f;
    k.set_immune(1);
}

// The swimmer's motion after its phase: turned away by a contact, kept inside the height band,
// moved and bounced off walls; its displayed angles follow its motion's while it is not turned away.
void swim(const EnemyKind& k) {
    const auto turned_away = k.work.counter[kMinionCount];
    if (k.work.counter[kBounceOff] == 1 && k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
        k.work.pitch = k.call().arg(k.object.address()).call_at(fn3::velm_object_angle_e8_reversed).f0();
        turned_away = 1;
    }
    const float y = k.object.y;
    if (y < kLowest || y > kHighest) {
        k.object.y = y < kLowest ? kLowest + kBandInset : kHighest - kBandInset;
        k.work.pitch = k.wrap(k.work.pitch, kHalfTurn);
        turned_away = 1;
    }
    k.call().arg(k.object.address()).call_at(fn3::velm_object_set_velocity_from_heading_pitch);
    if (k.move_blocked(kWallProbe, kProbeAhead, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
        const std::int32_t side = k.call().call_at(fn3::velm_move_guard_pattern).s_v0();
        k.work.pitch = k.call()
                           .arg(k.object.address())
                           .arg(static_cast<std::uint32_t>(side))
                           .call_at(fn3::velm_object_bounce_pitch)
                           .f0();
        turned_away = 1;
    }
    if (turned_away == 0) {
        k.object.rotation_y = k.equation(site::kSwimmerYawSite, k.work.heading);
        const float p = k.call().f12(k.work.pitch).call_at(fn0::velm_angle_fold_right_half).f0();
        k.work.pitch = k.equation(site::kSwimmerPitchSite, p);
        k.object.rotation_x = k.equation(site::kSwimmerRotationXSite, k.work.pitch);
    }
}

// The charger's touch: true when it touched a seeker, which ends it at once; anything else turns
// it away. A contact slot outside the pool names no seeker.
bool charger_touched_seeker(const EnemyKind& k) {
    if (k.work.counter[kBounceOff] != 1 || !k.has_contact() || k.work.contact_slot == game::section03::kNoSlot) {
        return false;
    }
    const std::uint32_t other = EnemyKind::pool_record(k.work.contact_slot);
    if (other != 0 && velm_object_work{k.mem(), velm_object_record{k.mem(), other}.work}.kind == kSeekerKind) {
        k.object.state = kStateDefeated;
        return true;
    }
    k.work.heading = k.contact_angle_reversed();
    return false;
}

// Every third frame a puff at 110 above the charger, rising 5 a frame at scale 0.7.
void leave_puff(const EnemyKind& k) {
    const auto trail = k.work.counter[kMinionMode];
    trail = static_cast<std::int16_t>(trail + 1);
    if (trail != kTrailFrames) {
        return;
    }
    trail = 0;
    const std::uint32_t puff = k.create_group(kPuffList, {k.object.x, k.object.y + kPuffAbove, k.object.z}, 0.0f);
    if (puff == 0) {
        return;
    }
    const velm_object_record record{k.mem(), puff};
    const velm_object_work work{k.mem(), record.work};
    work.vertical_speed = kPuffSway;
    work.pitch = kPuffPitch;
    record.scale_x = kPuffScale;
    record.scale_y = kPuffScale;
    record.scale_z = kPuffScale;
}

// Returns true when the charger ended this frame.
bool charger_phase(const EnemyKind& k) {
    const auto phase = k.work.counter[kMinionPhase];
    switch (phase) {
        case kFalling:
            grow(k, kChargerGrowth, {site::kChargerGrowXSite, site::kChargerGrowZSite, site::kChargerGrowYSite});
            if (fall_and_land(k)) {
                k.work.velocity_y = 0.0f;
                k.object.y = 0.0f;
                k.set_immune(0);
                k.work.counter[kBounceOff] = 1;
                k.start_held_animation(1);
                phase = kBraking;
            }
            return false;
        case kBraking:
            if (k.work.speed > 0.0f) {
                k.work.speed = k.equation(site::kChargerBrakeSite, k.work.speed - kBrake);
            }
            if (k.animation_ended()) {
                k.work.speed = kChargeSpeed;
                k.start_animation(k.object.address(), 2);
                phase = kCharging;
            }
            return false;
        case kCharging: {
            k.work.heading = k.equation(site::kChargerHeadingSite, k.turn_toward_player(kTurnStep));
            const auto frames = k.work.counter[kMinionCount];
            frames = static_cast<std::int16_t>(frames + 1);
            if (frames == kChargeFrames) {
                k.start_animation(k.object.address(), 3);
            }
            if (frames > kChargeFrames) {
                if (k.work.speed > 0.0f) {
                    k.work.speed =
                        k.equation(site::kChargerSlowSite,
                                   static_cast<float>(static_cast<double>(k.work.speed) - k.constant(kChargeBrake)));
                }
                if (k.animation_ended_unsampled()) {
                    k.object.state = kStateDefeated;
                    return true;
                }
            }
            return false;
        }
        default:
            return false;
    }
}

}  // namespace minions

void velm_s36_hopper_live(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minions;
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[kMinionPhase];
    const auto squash = k.work.counter[kMinionCount];
    const auto bounce_off = k.work.counter[kBounceOff];
    if (k.first_run()) {
        phase = kAir;
        bounce_off = 0;
        squash = 0;
        k.work.speed = kHopSpeed;
        k.work.heading = k.object.rotation_y.get();
        set_vertical_motion(k, 0.0f, kHopGravity);
        set_scales(k, kStartScale);
        k.set_immune(1);
    }
    switch (phase) {
        case kAir:
            grow(k, kHopperGrowth, {site::kHopperGrowXSite, site::kHopperGrowZSite, site::kHopperGrowYSite});
            if (fall_and_land(k)) {
                k.work.velocity_y = 0.0f;
                k.object.y = 0.0f;
                k.work.speed = kLandedSpeed;
                k.set_immune(0);
                phase = kSquash;
            }
            if (k.work.velocity_y == kHopGravity) {
                bounce_off = 1;
            }
            break;
        case kSquash: {
            squash = static_cast<std::int16_t>(squash + kSquashStep);
            const auto wave = [&k](std::int16_t angle) {
                return static_cast<double>(
                    k.sin(static_cast<float>(static_cast<double>(angle) * k.constant(kSquashFactor))));
            };
            k.object.scale_x =
                k.equation(site::kHopperSquashXSite,
                           static_cast<float>(wave(squash) * k.constant(kSquashAmplitudeXZ) + k.constant(kSquashBase)));
            k.object.scale_z = k.equation(site::kHopperSquashZSite, k.object.scale_x);
            k.object.scale_y =
                k.equation(site::kHopperSquashYSite,
                           static_cast<float>(wave(squash) * k.constant(kSquashAmplitudeY) + k.constant(kSquashBase)));
            if (squash >= kSquashEnd) {
                set_scales(k, 1.0f);
                squash = 0;
                phase = kJump;
            }
            break;
        }
        case kJump:
            k.work.speed = kHopSpeed;
            set_vertical_motion(k, kHopRise, kHopGravity);
            phase = kAir;
            break;
        default:
            break;
    }
    if (bounce_off == 1 && k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
    }
    const float height = k.object.y;
    k.set_velocity_from_heading();
    if (k.move_blocked(kWallProbe, kProbeAhead, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
    }
    k.object.y = height;
    k.object.rotation_y = k.work.heading.get();
}

void velm_s36_hopper_dying(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minions;
    const EnemyKind k{rdram, ctx};
    k.stop();
    if (static_cast<double>(k.object.scale_x) > k.constant(kFlattenLimit)) {
        const double g = k.constant(kFlattenRate);
        const double x = k.object.scale_x;
        const double y = k.object.scale_y;
        k.object.scale_x = k.equation(site::kHopperFlattenXSite, static_cast<float>(x - x * g));
        k.object.scale_z = k.equation(site::kHopperFlattenZSite, k.object.scale_x);
        k.object.scale_y = k.equation(site::kHopperStretchYSite, static_cast<float>(y + (kStretchTarget - y) * g));
    } else if (k.work.parent == game::section03::kNoSlot) {
        k.destroy();
    }
}

void velm_s36_hopper_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s36_hopper_behaviour, kRomAddress, velm_s36_hopper_behaviour)) {
        return;
    }
    live_or_end(k, velm_s36_hopper_live, velm_s36_hopper_dying);
}

void velm_s36_swimmer_live(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minions;
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[kMinionPhase];
    if (k.first_run()) {
        swimmer_first_frame(k);
    }
    switch (phase) {
        case kStarting: {
            const auto delay = k.work.counter[kSwimmerStartDelay];
            delay = static_cast<std::int16_t>(delay - 1);
            if (delay < 1) {
                set_paused(k, false);
                k.hold_animation();
                phase = kFirstStroke;
            }
            break;
        }
        case kFirstStroke:
            if (k.animation_ended()) {
                k.start_animation(k.object.address(), 2);
                set_animation_rate(k, kSwimRate);
                k.set_immune(0);
                k.work.counter[kBounceOff] = 1;
                phase = kSwimming;
            }
            break;
        case kSwimming:
            stroke(k);
            break;
        default:
            break;
    }
    swim(k);
}

void velm_s36_swimmer_dying(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minions;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.stop();
        k.start_held_animation(1);
        set_animation_rate(k, 0.0f);
    }
    if (!k.animation_ended()) {
        return;
    }
    const double d = k.constant(kSwimmerShrink);
    if (static_cast<double>(k.object.scale_x) > d) {
        store_scales(k, static_cast<float>(static_cast<double>(k.object.scale_x) - d),
                     {site::kSwimmerShrinkXSite, site::kSwimmerShrinkZSite, site::kSwimmerShrinkYSite});
    } else {
        k.destroy();
    }
}

void velm_s36_swimmer_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s36_swimmer_behaviour, kRomAddress, velm_s36_swimmer_behaviour)) {
        return;
    }
    live_or_end(k, velm_s36_swimmer_live, velm_s36_swimmer_dying);
}

void velm_s36_charger_live(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minions;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        for (const std::uint32_t n : {kMinionMode, kBounceOff, kMinionCount, kMinionPhase}) {
            k.work.counter[n] = 0;
        }
        k.work.speed = kChargeSpeed;
        k.work.heading = k.object.rotation_y.get();
        set_vertical_motion(k, 0.0f, kHopGravity);
        set_scales(k, kStartScale);
        k.set_immune(1);
        k.start_held_animation(0);
    }
    if (charger_phase(k) || charger_touched_seeker(k)) {
        return;
    }
    leave_puff(k);
    k.set_velocity_from_heading();
    if (k.move_blocked(kChargerProbe, kProbeAhead, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
    }
    k.object.rotation_y = k.equation(site::kChargerYawSite, k.work.heading);
}

void velm_s36_charger_burst(std::uint8_t* rdram, guest_context* ctx) {
    using namespace minions;
    const EnemyKind k{rdram, ctx};
    if (k.work.parent != game::section03::kNoSlot) {
        return;
    }
    k.call()
        .f12(k.object.x)
        .f14(k.object.y + kBurstAbove)
        .arg_float_bits(k.object.z)
        .arg_float_bits(kBurstScale)
        .arg(0u)
        .call_at(fn3::velm_effect_spawn_b);
    k.destroy();
}

void velm_s36_charger_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s36_charger_behaviour, kRomAddress, velm_s36_charger_behaviour)) {
        return;
    }
    live_or_end(k, velm_s36_charger_live, velm_s36_charger_burst);
}
