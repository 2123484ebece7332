// The twin creature's attacks: the charge from the corner (state 3), which turns on the spot, runs
// at 50 and bounces off four walls; the launch (state 4), which sends the diver off at its
// animation's frame 75 and waits for the diver's reports; and the rise (state 6), which flies out of
// sight, comes down over the arena, shakes, hops and lets the satellites go.
#include "game/section00/random_angles.h"
#include "game/section03/object_motion.h"
#include "game/stage_overlays/twin_creature.h"
#include "runtime/guest_arith.h"
#include "twin_creature_steps.h"

#include <bit>

using namespace game::stage_overlays;
using namespace game::stage_overlays::twin_steps;

namespace twin_attacks {

constexpr std::uint32_t kCompanionSlots = 2;
constexpr std::uint32_t kCreatureSprites = 4;

// The charge's work: its phase (+0x34), the turn's frames (+0x36), the turn per frame (+0x38).
constexpr std::size_t kChargePhase = kStep;
constexpr std::size_t kTurnFrames = kSecond;
constexpr std::size_t kTurn = kThird;
constexpr std::int16_t kTurning = 0;
constexpr std::int16_t kLastWall = 5;
constexpr std::int16_t kSlowing = 10;
constexpr std::int16_t kSlowingFrom = 6;
constexpr float kChargeTopSpeed = 50.0f;
constexpr float kChargeStep = 5.0f;
constexpr float kChargeStartSpeed = 10.0f;
constexpr float kTurnLow = 325.0f;
constexpr float kTurnHigh = 335.0f;
constexpr std::uint32_t kChargeTurnAnimation = 10;
constexpr std::uint32_t kSlowingAnimation = 11;
constexpr std::uint32_t kChargeSound = 242;
constexpr std::uint32_t kRunSound = 253;
constexpr float kDebrisHeight = 100.0f;
constexpr std::int16_t kDebrisSpread = -100;
constexpr std::int16_t kDebrisRise = 130;
constexpr std::int16_t kDebrisLife = 20;
constexpr float kChargeTrailHeight = 50.0f;
constexpr float kChargeTrailSpeed = 20.0f;
constexpr float kTurnTrailSpeed = 10.0f;
constexpr std::int16_t kShieldingRequests[] = {3, 4};

// The launch: its request word from the diver (+0x34), the attack's animation, the turn before
// frame 75, where the diver leaves from, and the "launch owed" mark of a diver the pool had no room
// for (+0x36, which the state uses for nothing else).
constexpr std::size_t kDiverReport = kStep;
constexpr std::size_t kLaunchOwed = kSecond;
constexpr std::int16_t kRenewBelow = 1;
constexpr std::int16_t kLaunchDone = 2;
constexpr std::uint32_t kLaunchAnimation = 12;
constexpr float kLaunchFrame = 75.0f;
constexpr float kLaunchTurn = 10.0f;
constexpr FramePoint kLaunchPoint{0.0f, 190.0f, 47.0f};
constexpr std::uint32_t kDiverSlot = 4;
constexpr std::uint32_t kBelowSlot = 5;

// The rise: its sub-step (+0x34), its timer (+0x36) and section 38's release counter (+0x38).
constexpr std::size_t kRiseStep = kStep;
constexpr std::size_t kRiseTimer = kSecond;
constexpr std::size_t kReleaseCounter = kThird;
enum RiseStep : std::int16_t { kTip, kClimb, kSink, kDrop, kShake, kHop, kRelease, kWaitForSatellite };
constexpr float kTipStep = -10.0f;
constexpr std::int16_t kTipFrames = 10;
constexpr float kClimbStart = 10.0f;
constexpr float kClimbTop = 100.0f;
constexpr std::int16_t kClimbFrames = 30;
constexpr FramePoint kAboveArena{0.0f, 2530.0f, -750.0f};
constexpr float kSinkTarget = 480.0f;
constexpr float kSinkEnds = 540.0f;
constexpr float kSinkHeight = 530.0f;
constexpr std::uint32_t kSinkAnimation = 13;
constexpr float kMarkHeight = 100.0f;
constexpr float kDropFrame = 42.0f;
constexpr std::uint32_t kDropSpeedBits = 0x4164CCCD;  // 14.3
constexpr float kLandingHeight = 430.0f;
constexpr std::int16_t kShakeFrames = 10;
constexpr std::uint32_t kLandingSound = 273;
constexpr float kHopSpeed = 10.0f;
constexpr float kHopGravity = 2.0f;
constexpr float kHopFallOffset = -330.0f;
constexpr std::uint32_t kLandedAnimation = 1;
constexpr float kReleaseDrop = 70.0f;
constexpr std::uint32_t kReleaseSound = 240;
constexpr std::int16_t kReleaseEvery = 5;
constexpr std::int16_t kReleaseBelow = 16;
constexpr std::int16_t kReleaseEnds = 29;
constexpr std::int32_t kSatelliteFree = 2;

void play_scripts_once(const EnemyKind& k, std::uint32_t scripts) {
    for (std::uint32_t i = 0; i < kCreatureSprites; ++i) {
        k.play_script_once(2 + i, scripts + kScriptStep * i);
    }
}

void shield(const EnemyKind& k, std::uint32_t value) {
    set_block_byte(k, k.object.address(), value);
    for (std::uint32_t i = 0; i < kCompanionSlots; ++i) {
        if (const std::uint32_t child = child_record(k.work, i); child != 0) {
            set_block_byte(k, child, value);
        }
    }
}

void detach_when_defeated(const EnemyKind& k, std::uint32_t slot) {
    const std::uint32_t child = child_record(k.work, slot);
    if (child != 0 && velm_object_record{k.mem(), child}.state == kStateDefeated) {
        detach(k, slot);
    }
}

void defeat_and_detach(const EnemyKind& k, std::uint32_t slot) {
    if (const std::uint32_t child = child_record(k.work, slot); child != 0) {
        velm_object_record{k.mem(), child}.state = kStateDefeated;
        detach(k, slot);
    }
}

std::uint32_t create_below(const TwinCreatureSection& s, const EnemyKind& k, std::int16_t request) {
    const std::uint32_t below =
        create_child(k, kBelowSlot, s.below_list, {k.object.x, 0.0f, k.object.z}, k.object.rotation_y);
    if (below != 0) {
        work_of(k.mem(), below).counter[kAnimationRequest] = request;
    }
    return below;
}

// The diver leaves 190 above and 47 ahead of the creature; the pool may have no room for it, and
// then it is owed: the launch is tried again on the next frame, since only the diver's reports end
// the state.
void launch_diver(const TwinCreatureSection& s, const EnemyKind& k) {
    const FramePoint at = k.point_in_frame(k.object.rotation_y, {k.object.x, k.object.y, k.object.z}, kLaunchPoint);
    const std::uint32_t diver = create_child(k, kDiverSlot, s.diver_list, at, k.object.rotation_y);
    k.work.counter[kLaunchOwed] = diver == 0 ? 1 : 0;
    if (diver != 0) {
        k.turn_axes(diver);
    }
}

void charge_step(const TwinCreatureSection& s, const EnemyKind& k) {
    const auto phase = k.work.counter[kChargePhase];
    if (phase == kTurning) {
        const auto frames = k.work.counter[kTurnFrames];
        frames = static_cast<std::int16_t>(frames + 1);
        if ((frames & 1) != 0) {
            k.object.y = stored_at(k, s.turn_high_height_site, kTurnHigh);
        } else {
            k.object.y = stored_at(k, s.turn_low_height_site, kTurnLow);
        }
        const float turned = k.wrap(k.work.heading, static_cast<float>(k.work.counter[kTurn].get()));
        k.work.heading = stored_at(k, s.turn_heading_site, turned);
        if (k.animation_ended_unsampled() && k.work.counter[kAnimationRequest] == kNoRequest) {
            phase = 1;
            k.work.speed = kChargeStartSpeed;
            play_sound(k, kRunSound, 0);
        }
    } else if (phase < kSlowingFrom) {
        if (k.work.speed < kChargeTopSpeed) {
            k.work.speed = k.equation(s.charge_speed_site, k.work.speed + kChargeStep);
        }
        if (phase >= kLastWall) {
            phase = kSlowing;
            k.work.counter[kAnimationRequest] = static_cast<std::int16_t>(kSlowingAnimation);
            play_scripts_once(k, s.slowing_scripts);
            k.work.heading =
                k.call().f12(-k.object.x).f14(-k.object.z).call_at(game::section00::fn::velm_atan2_deg360).f0();
        }
        const float dx = static_cast<float>(k.random_below(kDebrisSpread));
        const float dy = static_cast<float>(k.random_below(kDebrisRise));
        const std::uint32_t debris =
            k.create_group(s.debris_list, {k.object.x + dx, kDebrisHeight + dy, k.object.z}, 0.0f);
        if (debris != 0) {
            work_of(k.mem(), debris).counter[kCount] =
                static_cast<std::int16_t>(kDebrisLife + k.random_below(kDebrisLife));
        }
    } else {
        if (k.work.speed > 0.0f) {
            k.work.speed = k.equation(s.slowing_speed_site, k.work.speed - kChargeStep);
        }
        if (k.animation_ended()) {
            k.enter(twin_state::kRoam);
            const std::int16_t request = k.work.counter[kPhaseRequest];
            if (request != kShieldingRequests[0] && request != kShieldingRequests[1]) {
                shield(k, 0);
            }
        }
    }
}

void charge_tail(const TwinCreatureSection& s, const EnemyKind& k) {
    const auto phase = k.work.counter[kChargePhase];
    const std::uint32_t trail = k.create_group(s.trail_list, {k.object.x, kChargeTrailHeight, k.object.z}, 0.0f);
    if (trail != 0) {
        const velm_object_work trail_work = work_of(k.mem(), trail);
        if (phase != kTurning) {
            trail_work.speed = kChargeTrailSpeed;
            trail_work.heading = k.work.heading;
        } else {
            trail_work.speed = kTurnTrailSpeed;
            trail_work.heading = k.wrap(k.work.heading, 180.0f);
        }
    }
    if (phase != kTurning) {
        k.set_velocity_from_heading();
        if (k.move_blocked(4, 100.0f, {0.0f, 0.0f, 0.0f})) {
            phase = static_cast<std::int16_t>(phase + 1);
            k.work.heading = (phase & 1) != 0 ? k.bounce_heading() : k.angle_to_player();
        }
    }
    k.object.rotation_y = stored_at(k, s.charge_yaw_site, k.work.heading);
}

// Satellite `index` into child slot 6 + index under the creature; its axis order (2, 0, 1).
std::uint32_t release_satellite(const TwinCreatureSection& s, const EnemyKind& k, std::int32_t index, float yaw) {
    const std::int32_t slot = static_cast<std::int32_t>(kFirstSatellite) + index;
    if (slot < static_cast<std::int32_t>(kFirstSatellite) || slot >= velm_object_work::kLinks) {
        return 0;
    }
    const std::uint32_t satellite = create_child(k, static_cast<std::uint32_t>(slot), s.release_list,
                                                 {k.object.x, k.object.y - kReleaseDrop, k.object.z}, yaw);
    if (satellite != 0) {
        work_of(k.mem(), satellite).counter[kAnimationRequest] = static_cast<std::int16_t>(index);
        k.turn_axes(satellite);
    }
    return satellite;
}

// Section 34 lets two satellites go at once.
void release_at_once(const TwinCreatureSection& s, const EnemyKind& k) {
    for (std::int32_t i = 0; i < 2; ++i) {
        release_satellite(s, k, i, 0.0f);
    }
}

// Section 34 then waits for its first satellite to fly; one the pool had no room for (or that is
// gone before it flew) is made again, since only that satellite ends the state.
void wait_for_satellite(const TwinCreatureSection& s, const EnemyKind& k) {
    const std::uint32_t first = child_record(k.work, kFirstSatellite);
    if (first == 0) {
        release_satellite(s, k, 0, 0.0f);
    } else if (velm_object_record{k.mem(), first}.state == kSatelliteFree) {
        k.enter(twin_state::kRoam);
    }
}

// Section 38 lets one go every 5 frames of its ended animation, four chances, and roams at 30.
void release_by_turns(const TwinCreatureSection& s, const EnemyKind& k) {
    if (!k.animation_ended()) {
        return;
    }
    const auto counter = k.work.counter[kReleaseCounter];
    const std::int16_t t = counter;
    if (guest_remainder(t, kReleaseEvery) == 0) {
        if (t < kReleaseBelow) {
            const std::int32_t i = guest_trunc_w(static_cast<double>(t) * k.constant(s.release_factor));
            const std::int32_t slot = static_cast<std::int32_t>(kFirstSatellite) + i;
            if (slot >= static_cast<std::int32_t>(kFirstSatellite) && slot < velm_object_work::kLinks &&
                child_record(k.work, static_cast<std::uint32_t>(slot)) == 0) {
                play_sound(k, kReleaseSound, 1);
                release_satellite(s, k, i, k.object.rotation_y);
            }
        }
        if (counter > kReleaseEnds) {
            k.enter(twin_state::kRoam);
        }
    }
    counter = static_cast<std::int16_t>(counter + 1);
}

void rise_step(const TwinCreatureSection& s, const EnemyKind& k) {
    const auto step = k.work.counter[kRiseStep];
    const auto timer = k.work.counter[kRiseTimer];
    if (!jump_table_has_case(k.mem(), s.rise_steps, step)) {
        return;
    }
    switch (step) {
        case kTip:
            if (k.object.rotation_x > 270.0f || k.object.rotation_x < 90.0f) {
                k.object.rotation_x = stored_at(k, s.rise_tip_site, k.wrap(k.object.rotation_x, kTipStep));
            }
            timer = static_cast<std::int16_t>(timer + 1);
            if (timer == kTipFrames) {
                k.work.vertical_speed = kClimbStart;
                k.work.pitch = 270.0f;
                timer = 0;
                step = kClimb;
            }
            break;
        case kClimb:
            if (k.work.vertical_speed < kClimbTop) {
                k.work.vertical_speed = k.equation(s.rise_climb_site, k.work.vertical_speed + kClimbStart);
            }
            timer = static_cast<std::int16_t>(timer + 1);
            if (timer == kClimbFrames) {
                k.call()
                    .arg(k.object.address())
                    .arg(2u)
                    .arg(1u)
                    .arg(0u)
                    .call_at(game::section00::fn::velm_object_set_rotation_axis_order);
                k.object.rotation_y = 0.0f;
                k.object.rotation_x = 0.0f;
                k.object.x = kAboveArena.x;
                k.object.y = kAboveArena.y;
                k.object.z = kAboveArena.z;
                timer = 0;
                k.work.vertical_speed = 0.0f;
                step = kSink;
                defeat_and_detach(k, 2);
                defeat_and_detach(k, 3);
            }
            break;
        case kSink: {
            const float y = k.object.y;
            const float sunk = static_cast<float>(static_cast<double>(y) +
                                                  static_cast<double>(kSinkTarget - y) * k.constant(s.rise_easing));
            k.object.y = k.equation(s.rise_sink_site, sunk);
            if (k.object.y > kSinkEnds) {
                break;
            }
            k.object.y = kSinkHeight;
            k.work.counter[kAnimationRequest] = static_cast<std::int16_t>(kSinkAnimation);
            const std::uint32_t mark =
                k.create_group(s.rise_object_list, {k.object.x, kMarkHeight, k.object.z}, k.object.rotation_y);
            if (mark != 0) {
                work_of(k.mem(), mark).counter[kAnimationRequest] = 0;
            }
            if (child_record(k.work, kBelowSlot) == 0) {
                create_below(s, k, 2);
            }
            step = kDrop;
            break;
        }
        case kDrop:
            if (k.frame_reached(kDropFrame, frame_site(s.number, s.rise_drop_frame_test))) {
                k.work.vertical_speed = std::bit_cast<float>(kDropSpeedBits);
                k.work.pitch = 90.0f;
            }
            if (k.animation_ended_unsampled()) {
                k.work.vertical_speed = 0.0f;
                timer = kShakeFrames;
                k.object.y = kLandingHeight;
                play_sound(k, kLandingSound, 0);
                step = kShake;
            }
            break;
        case kShake: {
            timer = static_cast<std::int16_t>(timer - 1);
            const std::int32_t t = timer;
            const std::int32_t shaken = (t & 1) != 0 ? 430 + t : 430 - t;
            k.object.y = k.equation(s.rise_shake_site, static_cast<float>(shaken));
            if (t < 1) {
                k.call()
                    .arg(k.object.address())
                    .arg_float_bits(kHopSpeed)
                    .arg_float_bits(kHopGravity)
                    .call_at(game::section03::fn::velm_object_set_vertical_motion);
                step = kHop;
            }
            break;
        }
        case kHop:
            if (k.call()
                    .arg(k.object.address())
                    .arg_float_bits(0.0f)
                    .arg_float_bits(0.0f)
                    .arg_float_bits(kHopFallOffset)
                    .arg_float_bits(0.0f)
                    .call_at(game::section03::fn::velm_object_fall_and_land)
                    .v0() != 0) {
                k.work.counter[kAnimationRequest] = static_cast<std::int16_t>(kLandedAnimation);
                step = kRelease;
                defeat_and_detach(k, kBelowSlot);
            }
            break;
        case kRelease:
            if (s.timed_release) {
                release_by_turns(s, k);
            } else if (k.animation_ended_unsampled()) {
                release_at_once(s, k);
                step = kWaitForSatellite;
            }
            break;
        default:
            wait_for_satellite(s, k);
            break;
    }
}

}  // namespace twin_attacks

using namespace twin_attacks;

namespace game::stage_overlays {

void twin_creature_charge(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[kTurnFrames] = 0;
        k.work.counter[kChargePhase] = 0;
        k.work.value_float[4] = 0.0f;
        k.work.value_float[5] = 0.0f;
        k.work.speed = 0.0f;
        std::int32_t t = static_cast<std::int16_t>(
            guest_trunc_w(static_cast<float>(k.work.counter[kTurn].get()) - k.object.rotation_y));
        if (t >= 181) {
            t -= 360;
        } else if (t < -180) {
            t += 360;
        }
        k.work.counter[kTurn] = static_cast<std::int16_t>(t);
        k.work.counter[kTurn] = static_cast<std::int16_t>(
            guest_trunc_w(static_cast<double>(k.work.counter[kTurn].get()) * k.constant(s.charge_turn_factor)));
        k.work.counter[kAnimationRequest] = static_cast<std::int16_t>(kChargeTurnAnimation);
        play_scripts_once(k, s.charge_scripts);
        shield(k, 1);
        play_sound(k, kChargeSound, 0);
    }
    charge_step(s, k);
    charge_tail(s, k);
}

void twin_creature_launch(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto report = k.work.counter[kDiverReport];
    if (k.first_run()) {
        if (s.launch_wakes_satellites) {
            restart_children(k, kFirstSatellite, kLastSatellite, twin_state::kRoam);
        }
        report = 0;
        k.work.counter[kLaunchOwed] = 0;
        k.work.counter[kAnimationRequest] = static_cast<std::int16_t>(kLaunchAnimation);
        if (child_record(k.work, kBelowSlot) == 0) {
            create_below(s, k, 0);
        }
    }
    detach_when_defeated(k, kBelowSlot);
    const float t =
        k.call().arg(k.object.address()).arg(0u).call_at(game::section00::fn::velm_object_part_get_anim_time).f0();
    if (t < kLaunchFrame) {
        const float turned = k.turn_toward_player(kLaunchTurn);
        k.work.heading = stored_at(k, s.launch_heading_site, turned);
        k.object.rotation_y = stored_at(k, s.launch_yaw_site, turned);
    } else if (k.frame_reached(kLaunchFrame, frame_site(s.number, s.launch_frame_test)) ||
               (k.work.counter[kLaunchOwed] != 0 && child_record(k.work, kDiverSlot) == 0)) {
        launch_diver(s, k);
    } else {
        detach_when_defeated(k, kDiverSlot);
    }
    if (report == kRenewBelow) {
        if (child_record(k.work, kBelowSlot) == 0) {
            report = 0;
            create_below(s, k, 1);
        }
    } else if (report == kLaunchDone) {
        k.enter(twin_state::kRoam);
        detach(k, kBelowSlot);
    }
}

void twin_creature_rise(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[kRiseTimer] = 0;
        k.work.counter[kRiseStep] = 0;
        if (s.timed_release) {
            k.work.counter[kReleaseCounter] = 0;
        }
        if (s.rise_child_3_list != 0) {
            if (child_record(k.work, 3) == 0) {
                const std::uint32_t child =
                    create_child(k, 3, s.rise_child_3_list, {k.object.x, k.object.y, k.object.z}, 0.0f);
                if (child != 0) {
                    work_of(k.mem(), child).counter[kAnimationRequest] = 0;
                    k.turn_axes(child);
                }
            }
        } else {
            if (const std::uint32_t child = child_record(k.work, 3); child != 0) {
                k.turn_axes(child);
            }
            k.object.rotation_z = 0.0f;
        }
        k.turn_axes(k.object.address());
    }
    rise_step(s, k);
    if (k.work.counter[kRiseStep] != kHop) {
        k.set_vertical_velocity_from_pitch();
    }
    k.set_velocity_from_heading();
}

}  // namespace game::stage_overlays
