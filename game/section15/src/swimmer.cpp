// Kind 336, the swimmer.
#include "game/section15/swimmer.h"

#include "game/section15/addresses.h"
#include "game/section15/hook_sites.h"
#include "kind_steps.h"

using namespace game::section15;
using namespace game::stage_overlays;

namespace swimmer {

constexpr float kKeepAway = 150.0f;
constexpr float kKeepAwayPush = 5.0f;
constexpr float kChaseRadius = 400.0f;
constexpr float kGiveUpRadius = 800.0f;
constexpr float kChaseSpeed = 20.0f;
constexpr float kDown = 270.0f;
constexpr float kPitchTurn = 7.0f;
constexpr float kChaseTurn = 5.0f;
constexpr std::uint32_t kProbeMode = 3;
constexpr float kProbeAhead = 100.0f;
constexpr std::int16_t kCoolDownEnd = 30;
constexpr float kChaseClearance = 100.0f;

// The turn-back flag: none, after a contact, after a wall, then a cool-down from 10 to 29.
enum TurnBack : std::int16_t { kNone = 0, kAfterContact = 1, kAfterWall = 2, kCoolDown = 10 };

struct Fields {
    explicit Fields(const EnemyKind& k)
        : legs(k.work.counter[0]),
          turn(k.work.counter[1]),
          target(k.work.value_float[4]),
          step(k.work.value_float[5]),
          rise(k.work.value_float[6]) {}
    // The leg's ticks while patrolling; 1 once the chase is given up.
    GuestField<std::int16_t> legs;
    GuestField<std::int16_t> turn;
    // The patrol's kept vertical velocity, or the chase's turn-back target.
    GuestField<float> target;
    GuestField<float> step;
    GuestField<float> rise;
};

// 150 away from the floor and from what lies above.
void keep_away(const EnemyKind& k) {
    if (k.probe_floor(-kKeepAway).result != 0) {
        k.work.velocity_y = k.equation(site::kSwimmerRiseOffFloorSite, k.work.velocity_y + kKeepAwayPush);
    }
    if (k.probe_floor(kKeepAway).result != 0) {
        k.work.velocity_y = k.equation(site::kSwimmerSinkOffRoofSite, k.work.velocity_y - kKeepAwayPush);
    }
}

// Braking with its pitch stepped back to 270, then back to patrolling.
void leave(const EnemyKind& k, const Fields& f) {
    if (f.turn != kNone) {
        k.work.speed = 0.0f;
    } else if (k.work.speed > 0.0f) {
        k.work.speed = k.equation(site::kSwimmerLeaveBrakeSite, k.work.speed - 1.0f);
    }
    if (step_toward_270(k, k.work.pitch, site::kSwimmerPitchBackSite)) {
        k.enter(kSwimmerPatrol);
    }
}

// Pitched toward the player, at the speed of its stroke: rising with the animation's time to the
// turning share of its length, falling after.
void stroke(const EnemyKind& k) {
    k.work.pitch =
        k.equation(site::kSwimmerPitchSite, k.call()
                                                .arg(k.object.address())
                                                .arg_float_bits(kPitchTurn)
                                                .call_at(game::section03::fn::velm_object_turn_pitch_toward_player)
                                                .f0());
    k.work.speed = k.equation(site::kSwimmerStrokeSite, k.animation_time());
    const float length =
        k.call().arg(k.object.address()).arg(0u).call_at(game::section00::fn::velm_object_part_get_anim_length).f0();
    if (k.work.speed > length * k.constant(kKind336StrokeTurn)) {
        k.work.speed = length - k.work.speed;
    }
    k.work.speed =
        k.equation(site::kSwimmerStrokeSpeedSite, static_cast<float>(k.work.speed * k.constant(kKind336StrokeSpeed)));
}

void steer(const EnemyKind& k, const Fields& f) {
    if (f.turn != kAfterContact && f.turn != kAfterWall) {
        k.work.heading = k.equation(site::kSwimmerHeadingSite, k.turn_toward_player(kChaseTurn));
        return;
    }
    if (f.legs != 0) {
        return;
    }
    if (turn_back_done(k, f.target, f.step, kKind336TurnShare, true)) {
        f.turn = f.turn == kAfterContact ? kNone : kCoolDown;
        f.step = 0.0f;
        f.target = 0.0f;
    }
    k.work.heading = k.equation(site::kSwimmerHeadingSite, k.wrap(k.work.heading, f.step));
}

}  // namespace swimmer

void velm_s15_kind336_spawn(std::uint8_t* rdram, guest_context* ctx) {
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind336List, true);
    if (created != 0) {
        GuestCall{rdram, ctx}.arg(created).arg(0u).arg(0u).call_at(game::section00::fn::velm_object_part_set_animation);
    }
}

void velm_s15_kind336_patrol(std::uint8_t* rdram, guest_context* ctx) {
    using namespace swimmer;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        f.legs = 0;
        f.target = 0.0f;
        k.object.rotation_x = 0.0f;
    }
    // Once the animation it came with has ended, it swims with animation 0.
    if (k.work.first_call == 1 && k.animation_ended()) {
        k.work.first_call = 2;
        k.start_animation(k.object.address(), 0);
    }
    swim_legs(
        k, f.target,
        {site::kSwimmerLegSpeedSite, site::kSwimmerLegRiseSite, site::kSwimmerLegBrakeSite, site::kSwimmerBobSite});
    keep_away(k);
    if (k.player_within_flat(kChaseRadius)) {
        k.enter(kSwimmerChase);
    }
}

void velm_s15_kind336_chase(std::uint8_t* rdram, guest_context* ctx) {
    using namespace swimmer;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = kChaseSpeed;
        k.work.pitch = kDown;
        f.turn = 0;
        f.legs = 0;
        f.rise = 0.0f;
        f.step = 0.0f;
        f.target = 0.0f;
        k.start_animation(k.object.address(), 1);
    }
    if (!k.player_within_flat(kGiveUpRadius)) {
        f.legs = 1;
    }
    if (f.legs == 1) {
        leave(k, f);
    } else {
        stroke(k);
    }
    k.work.pitch = k.equation(site::kSwimmerFoldSite,
                              k.call().f12(k.work.pitch).call_at(game::section00::fn::velm_angle_fold_right_half).f0());
    if (k.has_contact() && f.turn != kAfterContact) {
        f.target = k.contact_angle_reversed();
        f.turn = kAfterContact;
    }
    if (f.turn == kAfterWall) {
        k.work.speed = 0.0f;
    }
    k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_set_velocity_from_heading_pitch);
    f.rise = k.work.velocity_y.get();
    if (k.move_blocked(kProbeMode, kProbeAhead, {0.0f, 0.0f, 0.0f}) && f.turn != kAfterWall) {
        f.target = k.bounce_heading();
        f.turn = kAfterWall;
    }
    k.work.velocity_y = f.rise.get();
    steer(k, f);
    if (f.turn >= kCoolDown) {
        f.turn = static_cast<std::int16_t>(f.turn + 1);
        if (f.turn == kCoolDownEnd) {
            f.turn = kNone;
        }
    }
    k.object.rotation_y = k.equation(site::kSwimmerYawSite, k.work.heading);
    k.object.rotation_x = k.equation(site::kSwimmerTiltSite, k.wrap(k.work.pitch, 90.0f));
    const EnemyKind::FloorProbe below = k.probe_floor(-kChaseClearance);
    if (below.result != 0) {
        k.object.y = below.second + kChaseClearance;
    }
    const EnemyKind::FloorProbe above = k.probe_floor(kChaseClearance);
    if (above.result != 0) {
        k.object.y = above.first - kChaseClearance;
    }
}

void velm_s15_kind336_flip_fall(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    turn_over_and_fall(k, k.first_run(), site::kSwimmerFallSpinSite, site::kSwimmerFallRollSite);
}

void velm_s15_kind336_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s15_kind336_behaviour, kRomAddress, velm_s15_kind336_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kSwimmerPatrol:
            k.call().call(velm_s15_kind336_patrol);
            break;
        case kSwimmerChase:
            k.call().call(velm_s15_kind336_chase);
            break;
        case kStateDefeated:
            k.call().call(velm_s15_kind336_flip_fall);
            break;
        default:
            break;
    }
}
