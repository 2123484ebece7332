// Kind 271, the circling diver.
#include "game/section31/diver.h"

#include "game/section00/object_parts.h"
#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section31/addresses.h"
#include "game/section31/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"
#include "kind_steps.h"

using namespace game::section31;
using namespace game::stage_overlays;

namespace diver {

constexpr std::uint32_t kProbeMode = 1;
constexpr float kSpiralReach = 100.0f;
constexpr float kDiveReach = 50.0f;
constexpr float kSpiralSpeed = 20.0f;
constexpr std::int16_t kFirstTurn = 45;
constexpr std::int16_t kLastTurn = 20;
constexpr std::int16_t kTurnStepFrames = 9;
constexpr std::int16_t kTurnStep = 5;
constexpr float kModelSpin = 40.0f;
// The player counts as below it from 45 to 90 degrees down.
constexpr float kSteepFrom = 45.0f;
constexpr float kSteepTo = 90.0f;
constexpr std::int16_t kSpinDownFrom = 40;
constexpr std::int16_t kSpinDownStep = 5;
constexpr float kAimTurn = 15.0f;
constexpr float kAimPitchTurn = 10.0f;
constexpr float kTiltFromPitch = 270.0f;
constexpr float kSteepTilt = 315.0f;
constexpr float kDiveStart = 10.0f;
constexpr float kDiveGain = 5.0f;
constexpr float kLandingHeight = 60.0f;
constexpr std::int16_t kPauseFrames = 10;
constexpr std::int16_t kBackOffSpin = 12;
constexpr std::int16_t kSpinTop = 40;
constexpr std::int16_t kSpinGain = 4;
constexpr float kBackOffSpeed = 20.0f;
constexpr float kClimbFrom = 5.0f;
constexpr float kStraightUp = 270.0f;
constexpr std::int16_t kDeathSpinTop = 40;
constexpr std::int16_t kDeathSpinGain = 2;
constexpr double kStretchTo = 3.0;

enum Phase : std::int16_t { kAim = 0, kDive = 1, kRecover = 2 };
enum RecoverStep : std::int16_t { kPause = 0, kBackOff = 1, kClimb = 2 };
enum Animation : std::uint32_t { kGlide = 0, kPlunge = 1 };

float pitch_to_player(const EnemyKind& k) {
    return k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_pitch_to_player).f0();
}

float spin(const EnemyKind& k, std::int16_t rate, std::uint32_t site) {
    return k.equation(site, k.wrap(k.object.rotation_y, static_cast<float>(rate)));
}

void aim(const EnemyKind& k, const GuestField<std::int16_t>& phase) {
    k.work.heading = k.turn_toward_player(kAimTurn);
    k.object.rotation_y = k.work.heading;
    k.work.pitch = k.call()
                       .arg(k.object.address())
                       .arg_float_bits(kAimPitchTurn)
                       .call_at(game::section03::fn::velm_object_turn_pitch_toward_player)
                       .f0();
    k.object.rotation_x = k.wrap(k.work.pitch, kTiltFromPitch);
    if (k.animation_ended()) {
        phase = kDive;
        k.work.speed = kDiveStart;
        k.work.pitch = pitch_to_player(k);
        if (k.work.pitch < kSteepFrom || k.work.pitch > kSteepTo) {
            k.work.pitch = kSteepFrom;
            k.object.rotation_x = kSteepTilt;
        }
    }
}

// After the landing it pauses, backs off spinning up with its tilt returning upright, then climbs
// straight up to 300 above the ground it landed on.
void recover(const EnemyKind& k) {
    const auto step = k.work.counter[2];
    const auto rate = k.work.counter[1];
    const auto climb_to = k.work.value_float[4];
    if (step == kPause) {
        if (rate < kPauseFrames) {
            rate = static_cast<std::int16_t>(rate + 1);
        } else {
            k.work.pitch = k.wrap(k.work.pitch, 180.0f);
            rate = kBackOffSpin;
            k.work.speed = kBackOffSpeed;
            step = kBackOff;
            k.start_animation(k.object.address(), kGlide);
        }
    }
    if (step == kBackOff) {
        if (rate <= kSpinTop) {
            rate = static_cast<std::int16_t>(rate + kSpinGain);
        }
        k.object.rotation_y = spin(k, rate, site::kDiverBackOffSpinSite);
        const auto tilt = static_cast<double>(k.object.rotation_x.get());
        k.object.rotation_x =
            k.equation(site::kDiverTiltSite, static_cast<float>(tilt + (360.0 - tilt) * k.constant(kDiverTiltReturn)));
        k.work.speed = k.equation(site::kDiverBackOffSite, k.work.speed - 1.0f);
        if (k.work.speed <= kClimbFrom) {
            k.object.rotation_x = 0.0f;
            step = kClimb;
            k.work.pitch = kStraightUp;
            climb_to = ground_under(k.rdram(), k.context(), k.object.address()) + kCircleLift;
        }
    }
    if (step == kClimb) {
        if (rate <= kSpinTop) {
            rate = static_cast<std::int16_t>(rate + kSpinGain);
        } else {
            k.work.speed = k.equation(site::kDiverClimbSite, k.work.speed + 1.0f);
        }
        k.object.rotation_y = spin(k, rate, site::kDiverClimbSpinSite);
        if (k.object.y >= climb_to) {
            k.object.y = climb_to.get();
            k.work.speed = 0.0f;
            k.work.pitch = 0.0f;
            k.object.state = kDiverSpiral;
        }
    }
}

}  // namespace diver

// The first call holds its gliding animation; a return from the dive only sets the circle up.
void velm_s31_k271_spiral(std::uint8_t* rdram, guest_context* ctx) {
    using namespace diver;
    const EnemyKind k{rdram, ctx};
    const auto turn = k.work.counter[0];
    const auto frames = k.work.counter[1];
    if (k.work.first_call == 0) {
        k.work.first_call = 1;
        k.start_held_animation(kGlide);
    }
    if (k.work.first_call == 1) {
        k.work.first_call = 2;
        k.work.speed = kSpiralSpeed;
        k.work.vertical_speed = 0.0f;
        turn = kFirstTurn;
        frames = 0;
    }
    k.object.y = ground_under(rdram, ctx, k.object.address()) + kCircleLift;
    // The circle widens as the turn rate drops by 5 every 10 frames down to 20.
    if (turn > kLastTurn) {
        frames = static_cast<std::int16_t>(frames + 1);
        if (frames > kTurnStepFrames) {
            frames = 0;
            turn = static_cast<std::int16_t>(turn - kTurnStep);
        }
    }
    k.work.heading = k.equation(site::kDiverTurnSite, k.wrap(k.work.heading, static_cast<float>(turn.get())));
    k.object.rotation_y = k.equation(site::kDiverSpinSite, k.wrap(k.object.rotation_y, kModelSpin));
    k.set_velocity_from_heading();
    if (k.move_blocked(kProbeMode, kSpiralReach, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
    }
    if (pitch_to_player(k) >= kSteepFrom && pitch_to_player(k) <= kSteepTo) {
        k.enter(kDiverDive);
    }
}

void velm_s31_k271_dive(std::uint8_t* rdram, guest_context* ctx) {
    using namespace diver;
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[0];
    const auto spin_down = k.work.counter[3];
    if (k.first_run()) {
        k.work.counter[2] = kPause;
        k.work.counter[1] = 0;
        phase = kAim;
        spin_down = kSpinDownFrom;
        k.work.value_float[4] = 0.0f;
        k.work.pitch = 0.0f;
        k.work.speed = 0.0f;
    }
    if (phase == kAim) {
        // Seven frames spinning down by 40, 35, ... 10 degrees, then the aim.
        if (spin_down > kSpinDownStep) {
            k.object.rotation_y = spin(k, spin_down, site::kDiverSpinDownSite);
            spin_down = static_cast<std::int16_t>(spin_down - kSpinDownStep);
            if (spin_down <= kSpinDownStep) {
                k.start_animation(k.object.address(), kPlunge);
                k.work.heading = k.object.rotation_y;
            }
        } else {
            aim(k, phase);
        }
    } else if (phase == kDive) {
        k.work.speed = k.equation(site::kDiverDiveSite, k.work.speed + kDiveGain);
        const EnemyKind::FloorProbe floor = k.probe_floor(-kLandingHeight);
        if (floor.result != 0) {
            k.object.y = floor.second + kLandingHeight;
            phase = kRecover;
            k.work.speed = 0.0f;
        }
    } else if (phase == kRecover) {
        recover(k);
    }
    k.hold_animation();
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
    }
    k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_set_velocity_from_heading_pitch);
    if (k.move_blocked(kProbeMode, kDiveReach, {0.0f, 0.0f, 0.0f})) {
        phase = kRecover;
        k.work.speed = 0.0f;
    }
}

// It spins up by 2 a frame to 40, then squashes flat while it stretches upward, and is destroyed
// once its width falls below the threshold.
void velm_s31_k271_spin_death(std::uint8_t* rdram, guest_context* ctx) {
    using namespace diver;
    const EnemyKind k{rdram, ctx};
    const auto rate = k.work.counter[0];
    if (k.first_run()) {
        rate = 0;
        k.object.rotation_x = 0.0f;
        k.stop();
        k.start_animation(k.object.address(), kGlide);
        k.call().arg(k.object.address()).arg(0u).arg(1u).call_at(game::section00::fn::velm_object_part_set_anim_paused);
    }
    k.object.rotation_y = spin(k, rate, site::kDiverDeathSpinSite);
    if (rate < kDeathSpinTop) {
        rate = static_cast<std::int16_t>(rate + kDeathSpinGain);
        return;
    }
    const auto width = static_cast<double>(k.object.scale_x.get());
    const double stretch = k.constant(kDiverStretch);
    if (stretch <= width) {
        k.object.scale_x =
            k.equation(site::kDiverSquashXSite, static_cast<float>(width - width * k.constant(kDiverSquash)));
        k.object.scale_z = k.equation(site::kDiverSquashZSite, k.object.scale_x);
        const auto height = static_cast<double>(k.object.scale_y.get());
        k.object.scale_y =
            k.equation(site::kDiverStretchYSite, static_cast<float>(height + (kStretchTo - height) * stretch));
    } else {
        k.destroy();
    }
}

void velm_s31_k271_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s31_k271_update, kRomAddress, velm_s31_k271_update)) {
        return;
    }
    run_states(k, {velm_s31_k271_spiral, velm_s31_k271_dive, velm_s31_k271_spin_death});
}
