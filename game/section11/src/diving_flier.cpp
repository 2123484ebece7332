// Kind 319, the circling and diving flier.
#include "game/section11/diving_flier.h"

#include "game/section00/object_parts.h"
#include "game/section00/random_angles.h"
#include "game/section03/object_motion.h"
#include "game/section11/addresses.h"
#include "game/section11/hook_sites.h"

#include <cmath>

using namespace game::section11;
using namespace game::stage_overlays;

namespace diving_flier {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr float kFirstHeading = -5.0f;
constexpr float kCircleSpeed = 20.0f;
constexpr float kCirclePitch = 270.0f;
constexpr float kFirstBob = 180.0f;
constexpr float kCircleTurn = 5.0f;
constexpr float kBobStep = 13.5f;
constexpr float kHoverHeight = 250.0f;
constexpr float kBobHeight = 50.0f;
constexpr float kSettled = 5.0f;
constexpr std::uint32_t kGuardMode = 3;
constexpr float kGuardRadius = 150.0f;
constexpr float kDiveRadius = 300.0f;
constexpr float kAimSpeed = 10.0f;
constexpr float kAimTurn = 10.0f;
constexpr float kDiveSpeed = 30.0f;
constexpr std::uint32_t kDiveSound = 246;
constexpr std::int16_t kFirstDiveAngle = -10;
constexpr std::int16_t kDiveStep = 10;
constexpr std::int16_t kLastDiveAngle = 359;
constexpr float kDiveDepth = 40.0f;
constexpr float kHeldAbove = 70.0f;
constexpr float kFallSpin = 5.0f;
constexpr float kFallSpeed = 30.0f;
constexpr float kFallGravity = 3.0f;
constexpr float kFallLanding = -50.0f;
constexpr float kFallRise = 40.0f;
// The registers the game's code holds two of the values in at their stores, and the one it keeps
// the hover height in (callee-saved: put back before the routine returns).
constexpr std::uint32_t kCircleTurnAwayRegister = 12;
constexpr std::uint32_t kHoverHeightRegister = 20;
constexpr std::uint32_t kDiveTurnAwayRegister = 2;
constexpr std::uint32_t kFoldedPitchRegister = 12;
// The state-entered byte of the circle: first entry, back from a dive, running.
enum Circle : std::uint8_t { kFirstEntry = 0, kBackFromDive = 1, kCircling = 2 };
enum Dive : std::int16_t { kAiming = 0, kDiving = 1, kDone = 2 };

struct Fields {
    explicit Fields(const EnemyKind& k)
        : phase(k.work.counter[0]),
          dive_angle(k.work.counter[1]),
          turning_away(k.work.counter[2]),
          a(k.work.value_float[4]),
          b(k.work.value_float[5]),
          c(k.work.value_float[6]),
          d(k.work.value_float[7]) {}
    GuestField<std::int16_t> phase;
    GuestField<std::int16_t> dive_angle;
    GuestField<std::int16_t> turning_away;
    // The four floats the states use each their own way (+0x58 to +0x64).
    GuestField<float> a;
    GuestField<float> b;
    GuestField<float> c;
    GuestField<float> d;
};

// The way from the yaw to `target`, the short way round.
float difference_to(const EnemyKind& k, float target) {
    float d = target - k.object.rotation_y;
    if (std::fabs(d) > 180.0f) {
        d = d > 0.0f ? d - 360.0f : d + 360.0f;
    }
    return d;
}

float damped(const EnemyKind& k, float value, std::uint32_t factor) {
    return static_cast<float>(static_cast<double>(value) * k.constant(factor));
}

// A wrap that takes a result of exactly 360 to 0.
float wrapped_below_full_turn(const EnemyKind& k, float angle) {
    const float wrapped = k.wrap(angle, 0.0f);
    return wrapped == 360.0f ? 0.0f : wrapped;
}

// The horizontal move guard; the vertical velocity (kept in `kept`) goes on.
void guard_keeping_height(const EnemyKind& k, const GuestField<float>& kept) {
    kept = k.work.velocity_y;
    k.move_blocked(kGuardMode, kGuardRadius, {0.0f, 0.0f, 0.0f});
    k.work.velocity_y = kept;
}

void circle_heading(const EnemyKind& k, const Fields& f) {
    if (f.turning_away == 0) {
        k.work.heading = k.equation(site::kCircleHeadingSite, k.wrap(k.work.heading, kCircleTurn));
        return;
    }
    f.c = difference_to(k, f.b);
    if (std::fabs(static_cast<float>(f.c)) > kSettled) {
        f.c = damped(k, f.c, kCircleTurnDamping);
        k.work.heading = equation_in(k, site::kCircleTurnAwaySite, kCircleTurnAwayRegister, k.work.heading + f.c);
        k.work.heading = k.equation(site::kCircleHeadingSite, k.wrap(k.work.heading, 0.0f));
    } else {
        f.turning_away = 0;
    }
}

// The height correction toward 250 above the ground, bobbing 50; one that jumps by more than 5 is
// damped.
void hover(const EnemyKind& k, const Fields& f) {
    f.a = k.equation(site::kCircleBobSite, k.wrap(f.a, kBobStep));
    const EnemyKind::FloorProbe floor = k.probe_collision(0.0f);
    const float ground = floor.result == 1 ? floor.second : floor.first;
    const float hover_height = ground + kHoverHeight;
    const float saved = guest_fpr_s(k.context(), kHoverHeightRegister);
    guest_set_fpr_s(k.context(), kHoverHeightRegister, hover_height);
    const float bob = kBobHeight * k.sin(damped(k, f.a, kBobRadians));
    k.work.vertical_speed = k.equation(site::kCircleCorrectionSite, hover_height + bob - k.object.y);
    guest_set_fpr_s(k.context(), kHoverHeightRegister, saved);
    f.b = std::fabs(static_cast<float>(k.work.vertical_speed)) - std::fabs(static_cast<float>(f.b));
    if (std::fabs(static_cast<float>(f.b)) > kSettled) {
        k.work.vertical_speed =
            k.equation(site::kCircleDampedCorrectionSite, damped(k, k.work.vertical_speed, kCorrectionDamping));
    }
    f.b = k.work.vertical_speed;
}

void dive(const EnemyKind& k, const Fields& f) {
    if (f.phase == kAiming) {
        k.work.heading = k.equation(site::kDiveAimSite, k.turn_toward_player(kAimTurn));
        if (k.work.heading == k.angle_to_player()) {
            f.phase = kDiving;
            k.work.speed = kDiveSpeed;
            k.play_sound(kDiveSound);
        }
    }
    if (f.phase == kDiving) {
        f.dive_angle = static_cast<std::int16_t>(f.dive_angle + kDiveStep);
        k.work.pitch = k.equation(site::kDivePitchSite,
                                  kDiveDepth * k.sin(damped(k, static_cast<float>(f.dive_angle), kDiveRadians)));
        if (f.dive_angle > kLastDiveAngle) {
            f.phase = kDone;
        }
    }
    if (f.turning_away == 1) {
        f.b = difference_to(k, f.a);
        if (std::fabs(static_cast<float>(f.b)) > kSettled) {
            f.b = damped(k, f.b, kDiveTurnDamping);
            k.work.heading = equation_in(k, site::kDiveTurnAwaySite, kDiveTurnAwayRegister, k.work.heading + f.b);
        } else {
            f.turning_away = 0;
        }
    }
}

}  // namespace diving_flier

void velm_s11_kind319_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace diving_flier;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.work.first_call == kFirstEntry) {
        k.work.first_call = kBackFromDive;
        k.work.heading = kFirstHeading;
        k.start_animation(k.object.address(), 0);
    }
    if (k.work.first_call == kBackFromDive) {
        k.work.first_call = kCircling;
        k.work.speed = kCircleSpeed;
        k.work.pitch = kCirclePitch;
        f.phase = 0;
        f.turning_away = 0;
        f.a = kFirstBob;
        f.b = 0.0f;
        f.c = 0.0f;
        f.d = 0.0f;
    }
    circle_heading(k, f);
    hover(k, f);
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    k.object.rotation_y = k.equation(site::kCircleYawSite, k.work.heading);
    if (k.has_contact()) {
        f.b = k.contact_angle_reversed();
        f.turning_away = 1;
    }
    guard_keeping_height(k, f.d);
    if (f.turning_away == 0 && k.player_within_flat(kDiveRadius)) {
        k.enter(kFlierDive);
    }
}

void velm_s11_kind319_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace diving_flier;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = kAimSpeed;
        k.work.pitch = 0.0f;
        f.phase = kAiming;
        f.dive_angle = kFirstDiveAngle;
        f.turning_away = 0;
        f.a = 0.0f;
        f.b = 0.0f;
        f.c = 0.0f;
    }
    dive(k, f);
    const float folded = k.call().f12(k.work.pitch).call_at(fn0::velm_angle_fold_right_half).f0();
    k.work.pitch = equation_in(k, site::kDiveFoldedPitchSite, kFoldedPitchRegister, folded);
    k.work.pitch = k.equation(site::kDiveWrappedPitchSite, wrapped_below_full_turn(k, k.work.pitch));
    k.work.heading = k.equation(site::kDiveHeadingSite, wrapped_below_full_turn(k, k.work.heading));
    k.call().arg(k.object.address()).call_at(fn3::velm_object_set_velocity_from_heading_pitch);
    k.object.rotation_y = k.equation(site::kDiveYawSite, k.work.heading);
    k.object.rotation_x = k.equation(site::kDiveRecordPitchSite, k.work.pitch);
    const EnemyKind::FloorProbe below = k.probe_floor(-kHeldAbove);
    if (below.result != 0) {
        k.object.y = below.second + kHeldAbove;
    }
    guard_keeping_height(k, f.c);
    if (k.has_contact()) {
        f.a = k.contact_angle_reversed();
        f.turning_away = 1;
    }
    if (f.phase == kDone && f.turning_away == 0) {
        k.work.first_call = 0;
        if (!k.player_within_flat(kDiveRadius)) {
            k.object.state = kFlierCircle;
            k.work.first_call = kBackFromDive;
        }
    }
}

void velm_s11_kind319_state10(std::uint8_t* rdram, guest_context* ctx) {
    using namespace diving_flier;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.stop();
        k.call().arg(k.object.address()).arg(0u).arg(1u).call_at(fn0::velm_object_part_set_anim_paused);
        set_vertical_motion(k, kFallSpeed, kFallGravity);
    }
    k.object.rotation_x = k.equation(site::kFallSpinSite, k.wrap(k.object.rotation_x, kFallSpin));
    if (fall_and_land(k, kFallLanding, kFallRise) == 1) {
        k.destroy();
    }
}

void velm_s11_kind319_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s11_kind319_behaviour, kRomAddress, velm_s11_kind319_behaviour)) {
        return;
    }
    run_state_routine(k, {{kFlierCircle, velm_s11_kind319_state1},
                          {kFlierDive, velm_s11_kind319_state2},
                          {kStateDefeated, velm_s11_kind319_state10}});
}
