// Kind 334, the leaping diver.
#include "game/section15/leaping_diver.h"

#include "game/section15/addresses.h"
#include "game/section15/hook_sites.h"
#include "kind_steps.h"

using namespace game::section15;
using namespace game::stage_overlays;

namespace leaping_diver {

constexpr float kDown = 270.0f;
constexpr float kWakeRadius = 500.0f;
constexpr float kGiveUpRadius = 1000.0f;
constexpr std::int16_t kLeapTicks = 20;
constexpr std::int16_t kLeapAt = 15;
constexpr float kLeapRise = 21.0f;
constexpr float kGravity = 1.0f;
constexpr float kTopSpeed = 20.0f;
constexpr float kDiveFactor = 10.0f;
constexpr float kTurnBackSpeed = 10.0f;
constexpr float kPitchTurn = 3.0f;
constexpr float kChaseTurn = 5.0f;
constexpr std::uint32_t kProbeMode = 3;
constexpr float kDiveAhead = 200.0f;
constexpr float kSinkAhead = 100.0f;
constexpr std::int16_t kCoolDownFrom = 10;
constexpr std::int16_t kCoolDownEnd = 30;
constexpr std::int16_t kTrailIndices = 4;
constexpr float kClearance = 100.0f;
constexpr float kSpin = 30.0f;

// The turn-back flag: none, after a contact, after a wall, then a cool-down from 10 to 29.
enum TurnBack : std::int16_t { kNone = 0, kAfterContact = 1, kAfterWall = 2, kCoolDown = 10 };

struct Fields {
    explicit Fields(const EnemyKind& k)
        : phase(k.work.counter[0]),
          turn(k.work.counter[1]),
          trail(k.work.counter[2]),
          leap(k.work.counter[3]),
          target(k.work.value_float[4]),
          step(k.work.value_float[5]),
          clearance(k.work.value_float[6]),
          rise(k.work.value_float[7]) {}
    GuestField<std::int16_t> phase;
    GuestField<std::int16_t> turn;
    GuestField<std::int16_t> trail;
    GuestField<std::int16_t> leap;
    GuestField<float> target;
    GuestField<float> step;
    GuestField<float> clearance;
    // The vertical velocity kept over the move test, which zeroes it when blocked.
    GuestField<float> rise;
};

void vertical_motion(const EnemyKind& k, float rise) {
    k.call()
        .arg(k.object.address())
        .arg_float_bits(rise)
        .arg_float_bits(kGravity)
        .call_at(game::section03::fn::velm_object_set_vertical_motion);
}

void crouch_and_leap(const EnemyKind& k, const Fields& f) {
    if (f.leap < kLeapTicks) {
        k.equation_site(site::kDiverLeapCountSite);
        f.leap = static_cast<std::int16_t>(f.leap + 1);
    }
    if (f.leap == kLeapAt) {
        vertical_motion(k, kLeapRise);
    }
    if (f.leap >= kLeapAt) {
        fall_and_land(k, 0.0f, 0.0f);
        if (f.turn == kNone && k.work.speed < kTopSpeed) {
            k.work.speed = k.equation(site::kDiverSpeedUpSite, k.work.speed + 1.0f);
        }
        if (k.work.velocity_y <= 0.0f) {
            f.phase = kDiverDive;
            k.work.vertical_speed = kDiveFactor;
        }
    }
}

void dive(const EnemyKind& k, const Fields& f) {
    k.set_vertical_velocity_from_pitch();
    if (!k.player_within(kGiveUpRadius)) {
        f.phase = kDiverFallBack;
        vertical_motion(k, 0.0f);
        k.start_held_animation(1);
    }
}

void fall_back(const EnemyKind& k, const Fields& f) {
    if (f.leap > 0) {
        k.equation_site(site::kDiverLeapCountDownSite);
        f.leap = static_cast<std::int16_t>(f.leap - 1);
    }
    if (f.turn == kNone && k.work.speed > 0.0f) {
        k.work.speed = k.equation(site::kDiverSlowDownSite, k.work.speed - 1.0f);
    }
    step_toward_270(k, k.work.pitch, site::kDiverPitchBackSite);
    if (fall_and_land(k, 0.0f, 0.0f) == 1 && k.work.pitch == kDown) {
        k.enter(kDiverLurk);
    }
}

// Turning back off a contact or a wall, a share of the way a tick.
void turn_back(const EnemyKind& k, const Fields& f) {
    k.work.speed = f.turn == kAfterWall ? 0.0f : kTurnBackSpeed;
    if (turn_back_done(k, f.target, f.step, kKind334TurnShare, false)) {
        f.turn = f.turn == kAfterContact ? kNone : kCoolDown;
        f.step = 0.0f;
        f.target = 0.0f;
        k.work.speed = kTopSpeed;
    }
    k.work.heading = k.equation(site::kDiverTurnBackSite, k.wrap(k.work.heading, f.step));
}

void drop_trail(const EnemyKind& k, const Fields& f) {
    f.trail = static_cast<std::int16_t>(f.trail + 1);
    if (f.trail == kTrailIndices) {
        f.trail = 0;
    }
    const std::uint32_t made = k.create_group_here(kKind334TrailList);
    if (made == 0) {
        return;
    }
    const velm_object_record trail{k.mem(), made};
    trail.rotation_x = k.object.rotation_x.get();
    trail.rotation_y = k.object.rotation_y.get();
    velm_object_work{k.mem(), trail.work}.counter[0] = f.trail.get();
    k.turn_axes(made);
}

// While diving it keeps above the ground, the more the steeper it climbs.
void keep_clear(const EnemyKind& k, const Fields& f) {
    const float tilt = k.object.rotation_x;
    f.clearance = tilt > 0.0f && tilt < 180.0f ? tilt * 2.0f + kClearance : kClearance;
    const EnemyKind::FloorProbe floor = k.probe_floor(-f.clearance);
    if (floor.result != 0) {
        k.object.y = f.clearance + floor.second;
    }
}

}  // namespace leaping_diver

void velm_s15_kind334_lurk(std::uint8_t* rdram, guest_context* ctx) {
    using namespace leaping_diver;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    const auto set_no_damage = [&k](std::uint32_t on) {
        k.call().arg(k.object.address()).arg(on).call_at(game::section03::fn::velm_object_work_set_byte_df);
    };
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        k.object.rotation_x = kDown;
        k.work.pitch = kDown;
        f.turn = 0;
        set_no_damage(1);
    }
    drift_when_pushed(k, f.turn, site::kDiverDriftSlowingSite);
    if (k.player_within(kWakeRadius)) {
        k.enter(kDiverLeap);
        k.start_held_animation(0);
        set_no_damage(0);
    }
}

void velm_s15_kind334_leap(std::uint8_t* rdram, guest_context* ctx) {
    using namespace leaping_diver;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.vertical_speed = 0.0f;
        k.work.speed = 0.0f;
        f.leap = 0;
        f.trail = 0;
        f.turn = 0;
        f.phase = 0;
        f.rise = 0.0f;
        f.clearance = 0.0f;
        f.step = 0.0f;
        f.target = 0.0f;
    }
    if (f.phase == kDiverCrouch) {
        crouch_and_leap(k, f);
    } else if (f.phase == kDiverDive) {
        dive(k, f);
    } else {
        fall_back(k, f);
    }
    if (k.has_contact()) {
        f.target = k.contact_angle_reversed();
        f.turn = kAfterContact;
    }
    if (f.phase < kDiverFallBack && f.leap >= kLeapAt) {
        k.work.pitch =
            k.equation(site::kDiverPitchSite, k.call()
                                                  .arg(k.object.address())
                                                  .arg_float_bits(kPitchTurn)
                                                  .call_at(game::section03::fn::velm_object_turn_pitch_toward_player)
                                                  .f0());
        k.work.pitch =
            k.equation(site::kDiverFoldSite,
                       k.call().f12(k.work.pitch).call_at(game::section00::fn::velm_angle_fold_right_half).f0());
    }
    f.rise = k.work.velocity_y.get();
    k.set_velocity_from_heading();
    if (k.move_blocked(kProbeMode, kDiveAhead, {0.0f, 0.0f, 0.0f}) && f.turn != kAfterWall) {
        f.target = k.bounce_heading();
        f.turn = kAfterWall;
    }
    k.work.velocity_y = f.rise.get();
    if ((f.turn == kAfterContact || f.turn == kAfterWall) && f.phase != kDiverFallBack) {
        turn_back(k, f);
    }
    if (f.turn >= kCoolDown) {
        f.turn = static_cast<std::int16_t>(f.turn + 1);
        if (f.turn == kCoolDownEnd) {
            f.turn = kNone;
        }
    }
    if (f.turn == kNone) {
        k.work.heading = k.equation(site::kDiverChaseSite, k.turn_toward_player(kChaseTurn));
    }
    k.object.rotation_y = k.equation(site::kDiverYawSite, k.work.heading);
    k.object.rotation_x = k.equation(site::kDiverTiltSite, k.work.pitch);
    // It spins the faster the longer it has leapt.
    k.object.rotation_z =
        k.equation(site::kDiverSpinSite, k.wrap(k.object.rotation_z, static_cast<float>(f.leap.get())));
    if (f.phase < kDiverFallBack) {
        drop_trail(k, f);
    }
    if (f.phase == kDiverDive) {
        keep_clear(k, f);
    }
}

void velm_s15_kind334_sink_out(std::uint8_t* rdram, guest_context* ctx) {
    using namespace leaping_diver;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.target = 0.0f;
        f.phase = 20;
        k.stop();
        vertical_motion(k, 0.0f);
        k.start_held_animation(1);
    }
    k.object.rotation_z = k.equation(site::kDiverSinkSpinSite, k.wrap(k.object.rotation_z, kSpin));
    if (k.work.speed > 0.0f) {
        k.work.speed = k.equation(site::kDiverSinkSlowSite, k.work.speed - 1.0f);
    }
    step_toward_270(k, k.object.rotation_x, site::kDiverSinkTiltSite);
    // The saved vertical velocity shares +0x58 with the turn-back target of state 2.
    f.target = k.work.velocity_y.get();
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    k.move_blocked(kProbeMode, kSinkAhead, {0.0f, 0.0f, 0.0f});
    k.work.velocity_y = f.target.get();
    if (fall_and_land(k, 0.0f, 0.0f) != 1 || k.object.rotation_x != kDown) {
        return;
    }
    if (static_cast<double>(k.object.scale_x) > k.constant(kKind334LastScale)) {
        const auto scale = static_cast<float>(k.object.scale_x - k.constant(kKind334ShrinkStep));
        k.object.scale_x = k.equation(site::kDiverShrinkXSite, scale);
        k.object.scale_z = k.equation(site::kDiverShrinkZSite, scale);
        k.object.scale_y = k.equation(site::kDiverShrinkYSite, scale);
    } else {
        k.destroy();
    }
}

void velm_s15_kind334_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s15_kind334_behaviour, kRomAddress, velm_s15_kind334_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kDiverLurk:
            k.call().call(velm_s15_kind334_lurk);
            break;
        case kDiverLeap:
            k.call().call(velm_s15_kind334_leap);
            break;
        case kStateDefeated:
            k.call().call(velm_s15_kind334_sink_out);
            break;
        default:
            break;
    }
}
