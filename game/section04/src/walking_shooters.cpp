// Kind 346, the pacing shooter (kind 347 is in wandering_shooter.cpp).
#include "game/section04/walking_shooters.h"

#include "game/section04/addresses.h"
#include "game/section04/hook_sites.h"
#include "shooter_steps.h"

using namespace game::section04;
using namespace game::stage_overlays;

namespace pacing_shooter {

constexpr float kFirstWalkTurn = 270.0f;
constexpr float kWalkSpeed = 15.0f;
constexpr float kShootRadius = 500.0f;
constexpr std::int16_t kStopAfter = 10;
constexpr std::int32_t kStopChances = 50;
constexpr std::int16_t kLegTicks = 30;
constexpr std::uint32_t kBlockMode = 1;
constexpr float kBlockAhead = 50.0f;
constexpr float kTurnStep = 10.0f;
constexpr float kTurnTolerance = 10.0f;
constexpr float kAimCone = 10.0f;
constexpr std::int16_t kFirstShotTimer = 10;
constexpr std::int16_t kShotTimer = 15;
constexpr float kFireFrame = 18.0f;
constexpr std::int16_t kLookSteps = 16;

enum Shoot : std::int16_t { kAim = 0, kFire = 1 };

constexpr JumpTable kStateJumps{"velm_s4_demo_80223748", 0x80223778, kPacerStateJumps, 10, kRamAddress, kCodeEnd};

struct Fields {
    explicit Fields(const EnemyKind& k)
        : walked_once(k.work.counter[0]),
          leg(k.work.counter[1]),
          step(k.work.counter[2]),
          direction(k.work.counter[3]),
          looks(k.work.counter[4]),
          timer(k.work.counter[5]),
          moving(k.work.counter[6]),
          touched(k.work.counter[7]),
          blocked(k.work.counter[8]),
          walk_heading(k.work.value_float[4]),
          off_player(k.work.value_float[5]) {}
    GuestField<std::int16_t> walked_once;
    // Ticks walked since the last turn.
    GuestField<std::int16_t> leg;
    GuestField<std::int16_t> step;
    GuestField<std::int16_t> direction;
    GuestField<std::int16_t> looks;
    GuestField<std::int16_t> timer;
    // Ticks moving, toward the random stop; a contact or block already answered.
    GuestField<std::int16_t> moving;
    GuestField<std::int16_t> touched;
    GuestField<std::int16_t> blocked;
    // The heading to turn to, and to come back to after looking around.
    GuestField<float> walk_heading;
    GuestField<float> off_player;
};

// The walk's end: state 2 turns toward the opposite heading.
void turn_back(const EnemyKind& k, const Fields& f) {
    k.enter(kPacerTurnBack);
    f.walk_heading = k.wrap(k.work.heading, 180.0f);
    f.moving = 0;
}

void shoot_on_sight(const EnemyKind& k) {
    if (k.player_within(kShootRadius)) {
        k.enter(kPacerShoot);
        k.work.speed = 0.0f;
    }
}

void move_on_floor(const EnemyKind& k) {
    k.work.velocity_y = 0.0f;
    k.set_velocity_from_heading();
}

void walk(const EnemyKind& k, const Fields& f) {
    if (k.animation_ended_unsampled()) {
        k.work.speed = kWalkSpeed;
    }
    shoot_on_sight(k);
    if (k.work.speed > 0.0f) {
        f.moving = static_cast<std::int16_t>(f.moving + 1);
        if (f.moving >= kStopAfter && k.random_below(kStopChances) == 0) {
            k.enter(kPacerLookAround);
            k.work.speed = 0.0f;
            f.moving = 0;
        }
    }
    if (k.work.speed != 0.0f) {
        f.leg = static_cast<std::int16_t>(f.leg + 1);
    }
    if (f.leg == kLegTicks) {
        turn_back(k, f);
        k.work.speed = 0.0f;
        f.leg = 0;
    }
    if (k.has_contact()) {
        if (f.touched == 0) {
            turn_back(k, f);
            f.touched = 1;
            // Back the way it came, as far as this leg went.
            f.leg = static_cast<std::int16_t>(kLegTicks - f.leg);
        }
    } else {
        f.touched = 0;
    }
    move_on_floor(k);
    if (k.move_blocked(kBlockMode, kBlockAhead, {0.0f, 0.0f, 0.0f})) {
        if (f.blocked == 0) {
            turn_back(k, f);
            f.leg = 0;
            f.blocked = 1;
        }
    } else {
        f.blocked = 0;
    }
}

// States 2 and 4 turn 10 degrees on each tick on which part 0's animation ends.
void turn_toward_walk(const EnemyKind& k, const Fields& f) {
    shoot_on_sight(k);
    if (k.animation_ended()) {
        f.direction = static_cast<std::int16_t>(k.call()
                                                    .f12(k.work.heading)
                                                    .f14(f.walk_heading)
                                                    .arg_float_bits(kTurnTolerance)
                                                    .call_at(game::section03::fn::velm_angle_turn_direction)
                                                    .s_v0());
        turn_facing(k, kTurnStep * static_cast<float>(f.direction.get()), site::kPacerTurnBackHeadingSite,
                    site::kPacerTurnBackYawSite);
        if (f.walk_heading == k.work.heading) {
            k.enter(kPacerWalk);
        }
    }
}

void shoot(const EnemyKind& k, const Fields& f) {
    if (f.step == kAim) {
        f.direction = static_cast<std::int16_t>(k.turn_direction_to_player(kTurnTolerance));
        turn_facing(k, kTurnStep * static_cast<float>(f.direction.get()), site::kPacerAimHeadingSite,
                    site::kPacerAimYawSite);
        f.off_player = facing_offset(k);
        if (within_cone(f.off_player, kAimCone)) {
            f.timer = static_cast<std::int16_t>(f.timer + 1);
            if (f.timer == kShotTimer) {
                f.step = kFire;
                k.start_animation(k.object.address(), 2);
                k.hold_animation();
                f.timer = 0;
            }
        }
    } else if (f.step == kFire) {
        if (k.frame_reached(kFireFrame, frame_site(kSectionNumber, site::kPacerFireFrameSite))) {
            fire_from_hand(k, kPacerShotList);
        }
        if (k.animation_ended()) {
            f.step = kAim;
        }
    }
    if (!k.player_within(kShootRadius) && f.step == kAim) {
        k.enter(kPacerTurnBack);
    }
}

void look_around(const EnemyKind& k, const Fields& f) {
    if (k.player_within(kShootRadius)) {
        k.enter(kPacerShoot);
        k.work.speed = 0.0f;
        f.direction = 0;
        f.looks = 0;
    }
    if (k.animation_ended()) {
        f.looks = static_cast<std::int16_t>(f.looks + 1);
        const float side = kTurnStep * static_cast<float>(f.direction.get());
        turn_facing(k, f.looks < kLookSteps ? side : -side, site::kPacerLookHeadingSite, site::kPacerLookYawSite);
        if (f.walk_heading == k.work.heading) {
            k.enter(kPacerWalk);
            f.direction = 0;
            f.looks = 0;
        }
    }
}

void stand_still(const EnemyKind& k, std::uint32_t animation) {
    k.work.speed = 0.0f;
    k.start_animation(k.object.address(), animation);
    k.hold_animation();
}

}  // namespace pacing_shooter

void velm_s4_kind346_contact(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code == kContactHit) {
        k.flash_on_hit();
        pacing_shooter::Fields{k}.timer = 0;
    } else if (code == kContactLastHitPoint) {
        k.end_by_contact(kStateDefeated);
    }
}

void velm_s4_kind346_walk(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const pacing_shooter::Fields f{k};
    if (k.first_run()) {
        if (f.walked_once == 0) {
            k.work.heading = k.wrap(k.object.rotation_y, pacing_shooter::kFirstWalkTurn);
            k.object.rotation_y = k.work.heading;
        }
        f.walked_once = 1;
        k.work.speed = 0.0f;
        f.walk_heading = k.work.heading;
        k.start_animation(k.object.address(), 0);
        k.hold_animation();
    }
    pacing_shooter::walk(k, f);
    k.object.y = k.ground_height();
}

void velm_s4_kind346_turn_back(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        pacing_shooter::stand_still(k, 1);
    }
    pacing_shooter::turn_toward_walk(k, pacing_shooter::Fields{k});
    pacing_shooter::move_on_floor(k);
    k.object.y = k.ground_height();
}

void velm_s4_kind346_shoot(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const pacing_shooter::Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        f.timer = pacing_shooter::kFirstShotTimer;
        k.start_animation(k.object.address(), 1);
        k.hold_animation();
    }
    pacing_shooter::shoot(k, f);
    pacing_shooter::move_on_floor(k);
    k.object.y = k.ground_height();
}

void velm_s4_kind346_look_around(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const pacing_shooter::Fields f{k};
    if (k.first_run()) {
        pacing_shooter::stand_still(k, 1);
        const std::int32_t side = k.turn_direction_to_player(pacing_shooter::kTurnTolerance);
        f.direction = static_cast<std::int16_t>(side == 0 ? 1 : side);
    }
    pacing_shooter::look_around(k, f);
    pacing_shooter::move_on_floor(k);
    k.object.y = k.ground_height();
}

void velm_s4_demo_80223748(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s4_demo_80223748, kRomAddress, velm_s4_demo_80223748)) {
        return;
    }
    const std::int32_t state = k.object.state;
    if (!jump_table_has_case(k.mem(), pacing_shooter::kStateJumps, state - 1)) {
        return;
    }
    switch (state) {
        case kPacerWalk:
            k.call().call(velm_s4_kind346_walk);
            break;
        case kPacerTurnBack:
            k.call().call(velm_s4_kind346_turn_back);
            break;
        case kPacerShoot:
            k.call().call(velm_s4_kind346_shoot);
            break;
        case kPacerLookAround:
            k.call().call(velm_s4_kind346_look_around);
            break;
        case kStateDefeated:
            k.call().call(velm_enemy_dying_shake);
            break;
        default:
            break;
    }
}
