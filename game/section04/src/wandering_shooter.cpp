// Kind 347, the wandering shooter.
#include "game/section04/addresses.h"
#include "game/section04/hook_sites.h"
#include "game/section04/hover_thrower.h"
#include "game/section04/walking_shooters.h"
#include "runtime/guest_arith.h"
#include "shooter_steps.h"

using namespace game::section04;
using namespace game::stage_overlays;

namespace wandering_shooter {

// Each leg, each turn and each sweep waits this many ticks first.
constexpr std::int16_t kPauseTicks = 10;
constexpr float kWalkSpeed = 18.0f;
constexpr std::int16_t kLegLength = 500;
constexpr std::uint32_t kBumpMode = 1;
constexpr float kBumpAhead = 70.0f;
constexpr FramePoint kBumpOffset{0.0f, 160.0f, 0.0f};
constexpr float kTurnRateStep = 5.0f;
constexpr float kHalfTurn = 180.0f;
constexpr std::int16_t kSweepStep = 25;
constexpr float kSweepCone = 15.0f;
constexpr float kShootRadius = 600.0f;
constexpr float kAimTurn = 20.0f;
constexpr float kAimCone = 30.0f;
constexpr std::int16_t kShotPeriod = 28;
constexpr float kFireFrame = 27.0f;
constexpr std::int16_t kSpinStart = 120;
constexpr std::int16_t kSpinSlowing = 4;

enum Shoot : std::int16_t { kAim = 0, kFire = 1, kRecover = 2 };

constexpr JumpTable kStateJumps{"velm_s4_demo_8022438C", 0x802243BC, kWandererStateJumps, 10, kRamAddress, kCodeEnd};

struct Fields {
    explicit Fields(const EnemyKind& k)
        : walked(k.work.counter[0]),
          bumped(k.work.counter[1]),
          step(k.work.counter[2]),
          clock(k.work.counter[3]),
          shooting(k.work.counter[4]),
          turned(k.work.value_float[4]),
          rate(k.work.value_float[5]) {}
    // The distance walked in whole units; a block already answered.
    GuestField<std::int16_t> walked;
    GuestField<std::int16_t> bumped;
    // The turn's direction, the sweep's step, the shoot step or the spin's step.
    GuestField<std::int16_t> step;
    // The pause counter, and in state 4 the shot clock, running once `shooting` is set.
    GuestField<std::int16_t> clock;
    GuestField<std::int16_t> shooting;
    GuestField<float> turned;
    GuestField<float> rate;
};

// True once the pause is over; until then it counts.
bool paused(const Fields& f) {
    if (f.clock < kPauseTicks) {
        f.clock = static_cast<std::int16_t>(f.clock + 1);
        return true;
    }
    return false;
}

void turn_about(const EnemyKind& k, const Fields& f) {
    k.enter(kWandererUTurn);
    f.bumped = 1;
    f.clock = 0;
    k.start_animation(k.object.address(), 1);
}

void start_scan(const EnemyKind& k, const Fields& f) {
    k.enter(kWandererScan);
    f.clock = 0;
    f.bumped = 0;
    f.walked = 0;
}

void walk(const EnemyKind& k, const Fields& f) {
    if (!paused(f)) {
        f.walked = static_cast<std::int16_t>(guest_trunc_w(static_cast<float>(f.walked.get()) + k.work.speed));
        if (k.has_contact()) {
            turn_about(k, f);
        }
        k.set_velocity_from_heading();
        if (k.move_blocked(kBumpMode, kBumpAhead, kBumpOffset)) {
            if (f.bumped == 0) {
                turn_about(k, f);
            }
        } else {
            f.bumped = 0;
        }
    }
    k.object.y = k.ground_height();
    if (f.walked > kLegLength) {
        start_scan(k, f);
        k.start_animation(k.object.address(), 1);
    }
    k.hold_animation();
}

void u_turn(const EnemyKind& k, const Fields& f) {
    if (paused(f)) {
        return;
    }
    f.rate = k.equation(site::kWandererTurnRateSite, f.step > 0 ? f.rate - kTurnRateStep : f.rate + kTurnRateStep);
    f.turned = k.equation(site::kWandererTurnedSite, f.turned + f.rate);
    turn_facing(k, f.rate, site::kWandererUTurnHeadingSite, site::kWandererUTurnYawSite);
    k.set_velocity_from_heading();
    if (f.turned == kHalfTurn || f.turned == -kHalfTurn) {
        k.enter(kWandererWalk);
        f.clock = 0;
    }
}

void scan(const EnemyKind& k, const Fields& f) {
    if (!paused(f)) {
        turn_facing(k, static_cast<float>(f.step.get()), site::kWandererScanHeadingSite, site::kWandererScanYawSite);
        if (within_cone(facing_offset(k), kSweepCone)) {
            if (k.player_within(kShootRadius)) {
                k.enter(kWandererShoot);
            } else {
                k.enter(kWandererWalk);
                f.clock = 0;
            }
        }
    }
    k.set_velocity_from_heading();
}

void shoot(const EnemyKind& k, const Fields& f) {
    if (f.shooting != 0) {
        f.clock = static_cast<std::int16_t>(guest_remainder(f.clock + 1, kShotPeriod));
    }
    switch (f.step) {
        case kAim:
            k.work.heading = k.turn_toward_player(kAimTurn);
            if (k.player_within(kShootRadius)) {
                if (f.clock == 0 && within_cone(facing_offset(k), kAimCone)) {
                    k.start_animation(k.object.address(), 2);
                    k.hold_animation();
                    f.step = kFire;
                    f.shooting = 1;
                }
            } else {
                // The sweep starts at once, without its pause.
                k.enter(kWandererScan);
                f.clock = kPauseTicks;
            }
            break;
        case kFire:
            if (k.animation_time() >= kFireFrame) {
                fire_from_hand(k, kThrowerProjectileList);
                f.step = kRecover;
            }
            break;
        case kRecover:
            k.work.heading = k.turn_toward_player(kAimTurn);
            if (k.animation_ended()) {
                f.step = kAim;
            }
            break;
        default:
            break;
    }
    k.object.rotation_y = k.work.heading;
}

void hit_spin(const EnemyKind& k, const Fields& f) {
    turn_facing(k, static_cast<float>(f.step.get()), site::kWandererSpinHeadingSite, site::kWandererSpinYawSite);
    f.step = static_cast<std::int16_t>(f.step - kSpinSlowing);
    if (f.step == 0) {
        start_scan(k, f);
        k.hold_animation();
    }
}

}  // namespace wandering_shooter

void velm_s4_kind347_contact(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code == kContactHit) {
        k.enter(kWandererHitSpin);
        k.flash_on_hit();
    } else if (code == kContactLastHitPoint) {
        k.end_by_contact(kStateDefeated);
    }
}

void velm_s4_kind347_walk(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.velocity_y = 0.0f;
        k.work.speed = wandering_shooter::kWalkSpeed;
        k.start_animation(k.object.address(), 0);
    }
    wandering_shooter::walk(k, wandering_shooter::Fields{k});
}

void velm_s4_kind347_u_turn(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const wandering_shooter::Fields f{k};
    if (k.first_run()) {
        k.work.velocity_y = 0.0f;
        k.work.speed = 0.0f;
        f.rate = 0.0f;
        f.turned = 0.0f;
        f.step = static_cast<std::int16_t>(k.turn_direction_to_player(0.0f));
    }
    wandering_shooter::u_turn(k, f);
}

void velm_s4_kind347_scan(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const wandering_shooter::Fields f{k};
    if (k.first_run()) {
        k.work.velocity_y = 0.0f;
        k.work.speed = 0.0f;
        f.step = k.turn_direction_to_player(0.0f) < 0 ? wandering_shooter::kSweepStep : -wandering_shooter::kSweepStep;
    }
    wandering_shooter::scan(k, f);
}

void velm_s4_kind347_shoot(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const wandering_shooter::Fields f{k};
    if (k.first_run()) {
        k.stop();
        f.shooting = 0;
        f.clock = 0;
        f.step = wandering_shooter::kAim;
    }
    wandering_shooter::shoot(k, f);
}

void velm_s4_kind347_hit_spin(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const wandering_shooter::Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        f.step = wandering_shooter::kSpinStart;
        k.stop();
        k.start_animation(k.object.address(), 1);
    }
    wandering_shooter::hit_spin(k, f);
}

void velm_s4_demo_8022438C(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s4_demo_8022438C, kRomAddress, velm_s4_demo_8022438C)) {
        return;
    }
    const std::int32_t state = k.object.state;
    if (!jump_table_has_case(k.mem(), wandering_shooter::kStateJumps, state - 1)) {
        return;
    }
    switch (state) {
        case kWandererWalk:
            k.call().call(velm_s4_kind347_walk);
            break;
        case kWandererUTurn:
            k.call().call(velm_s4_kind347_u_turn);
            break;
        case kWandererScan:
            k.call().call(velm_s4_kind347_scan);
            break;
        case kWandererShoot:
            k.call().call(velm_s4_kind347_shoot);
            break;
        case kWandererHitSpin:
            k.call().call(velm_s4_kind347_hit_spin);
            break;
        case kStateDefeated:
            k.call().call(velm_enemy_dying_shake);
            break;
        default:
            break;
    }
}
