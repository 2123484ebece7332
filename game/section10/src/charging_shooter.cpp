// Kind 314, the charging shooter.
#include "game/section10/charging_shooter.h"

#include "cave_steps.h"
#include "game/section10/addresses.h"
#include "game/section10/hook_sites.h"
#include "game/section10/sliding_shooter.h"

#include <bit>

using namespace game::section10;
using namespace game::stage_overlays;

namespace charging_shooter {

constexpr float kShrunk = std::bit_cast<float>(0x3A83126Fu);
constexpr float kWakeRadius = 400.0f;
constexpr float kShootRadius = 600.0f;
constexpr float kGiveUpRadius = 800.0f;
constexpr float kSpinStep = 20.0f;
constexpr float kAimTurn = 10.0f;
constexpr float kAimed = 10.0f;
constexpr float kChargeSpeed = 35.0f;
constexpr std::int16_t kChargeTicks = 15;
constexpr float kPushSpeed = 10.0f;
constexpr float kShotFrame = 39.0f;

// The move state's steps: growing while spinning, aiming, charging.
enum MoveStep : std::int16_t { kGrowing = 0, kAiming = 1, kCharging = 2 };

constexpr JumpTable kAttackJumps{
    "velm_s10_cave_8021EF04", fn::velm_s10_cave_8021EF04, kKind314AttackJumps, 5, kRamAddress, kCodeEnd};

// The heading turned 10 degrees toward the player; true once it lies within 10 degrees of it.
bool aim(const EnemyKind& k) {
    k.work.heading = k.turn_toward_player(kAimTurn);
    const auto off = k.work.value_float[4];
    off = k.wrap(k.work.heading, -k.angle_to_player());
    return off <= kAimed || off >= 360.0f - kAimed;
}

void push(const EnemyKind& k, float heading) {
    k.work.heading = heading;
    k.work.counter[1] = 1;
    k.work.speed = kPushSpeed;
}

void grow_spinning(const EnemyKind& k, const GuestField<std::int16_t>& step) {
    k.work.heading = k.equation(site::kChargerSpinSite, k.wrap(k.work.heading, kSpinStep));
    if (k.object.scale_x >= 1.0f) {
        step = kAiming;
        return;
    }
    const auto scale = static_cast<float>(k.object.scale_x + k.constant(kKind314Growth));
    k.object.scale_x = k.equation(site::kChargerGrowXSite, scale);
    k.object.scale_z = k.equation(site::kChargerGrowZSite, scale);
    k.object.scale_y = k.equation(site::kChargerGrowYSite, scale);
    k.work.shadow_size = static_cast<float>(k.work.shadow_size + k.constant(kKind314SizeGrowth));
}

void aim_or_leave(const EnemyKind& k, const GuestField<std::int16_t>& step) {
    k.work.speed = 0.0f;
    if (k.player_within(kShootRadius)) {
        k.enter(kCaveAttack);
    }
    if (!k.player_within(kGiveUpRadius)) {
        k.play_script_once(2, kKind314WaitScript);
        k.start_animation(k.object.address(), 0);
        k.enter(kCaveWait);
    }
    if (k.work.first_call != 0 && aim(k)) {
        k.work.speed = kChargeSpeed;
        step = kCharging;
    }
}

void attack_step(const EnemyKind& k, std::int16_t step) {
    const auto next = k.work.counter[0];
    const auto shots = k.work.counter[1];
    switch (step) {
        case 0:
            if (aim(k)) {
                k.start_animation(k.object.address(), 4);
                next = 1;
            }
            break;
        case 1:
            if (k.animation_ended()) {
                k.start_held_animation(1);
                next = 2;
            }
            break;
        case 2:
            if (k.frame_reached(kShotFrame, frame_site(10, site::kChargerShotFrameSite))) {
                const EnemyKind::AxisTurn turns[] = {{k.object.rotation_y, {0.0f, 1.0f, 0.0f}}};
                fire_from(k, turns, 1);
                next = 3;
            }
            break;
        case 3:
            if (k.animation_ended()) {
                shots = static_cast<std::int16_t>(shots + 1);
                if (shots == 1) {
                    next = 1;
                } else {
                    k.start_held_animation(2);
                    shots = 0;
                    next = 4;
                }
            }
            break;
        default:
            if (k.animation_ended()) {
                if (k.player_within(kShootRadius)) {
                    k.start_animation(k.object.address(), 3);
                    next = 0;
                } else {
                    k.enter(kCaveMove);
                }
            }
            break;
    }
}

}  // namespace charging_shooter

void velm_s10_kind314_spawn(std::uint8_t* rdram, guest_context* ctx) {
    using namespace charging_shooter;
    const std::uint32_t created = spawn_group_at_spawn_point(rdram, ctx, kKind314List, false);
    if (created == 0) {
        return;
    }
    const GuestMemory mem{rdram};
    const velm_object_record record{mem, created};
    record.scale_z = kShrunk;
    record.scale_y = kShrunk;
    record.scale_x = kShrunk;
    velm_object_work{mem, record.work}.hit_flash = 0;
}

void velm_s10_kind314_wait(std::uint8_t* rdram, guest_context* ctx) {
    using namespace charging_shooter;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
    }
    if (k.player_within(kWakeRadius)) {
        wake(k);
    }
}

void velm_s10_kind314_move(std::uint8_t* rdram, guest_context* ctx) {
    using namespace charging_shooter;
    const EnemyKind k{rdram, ctx};
    const auto step = k.work.counter[0];
    const auto knocked = k.work.counter[1];
    const auto charge = k.work.counter[2];
    if (k.first_run()) {
        step = k.object.scale_x < 1.0f ? kGrowing : kAiming;
        charge = 0;
        knocked = 0;
        k.work.value_float[4] = 0.0f;
        k.call()
            .arg(k.object.address())
            .arg(2u)
            .arg(kKind314MoveScript)
            .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
        k.start_animation(k.object.address(), 3);
    }
    if (knocked != 0) {
        k.work.speed = k.equation(site::kChargerKnockSlowingSite, k.work.speed - 1.0f);
        if (k.work.speed <= 0.0f) {
            knocked = 0;
            step = kAiming;
            k.work.heading = k.object.rotation_y.get();
        }
    } else if (step == kGrowing) {
        grow_spinning(k, step);
    } else if (step == kAiming) {
        aim_or_leave(k, step);
    } else if (step == kCharging) {
        charge = static_cast<std::int16_t>(charge + 1);
        if (charge == kChargeTicks) {
            charge = 0;
            step = kAiming;
        }
    }
    if (k.has_contact()) {
        push(k, k.contact_angle_reversed());
    }
    k.set_velocity_from_heading();
    if (k.walker_blocked()) {
        push(k, k.bounce_heading());
    }
    if (knocked == 0) {
        k.object.rotation_y = k.equation(site::kChargerYawSite, k.work.heading);
    }
}

void velm_s10_cave_8021EF04(std::uint8_t* rdram, guest_context* ctx) {
    using namespace charging_shooter;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.counter[1] = 0;
        k.work.counter[0] = 0;
        k.work.value_float[4] = 0.0f;
        k.work.speed = 0.0f;
    }
    const std::int16_t step = k.work.counter[0];
    if (jump_table_has_case(k.mem(), kAttackJumps, step)) {
        attack_step(k, step);
    }
    k.set_velocity_from_heading();
    k.walker_blocked();
    k.object.rotation_y = k.equation(site::kChargerAttackYawSite, k.work.heading);
}

void velm_s10_kind314_spin_out(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    spin_out(k, k.object.rotation_y, site::kChargerSpinOutSite);
}

void velm_s10_kind314_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s10_kind314_behaviour, kRomAddress, velm_s10_kind314_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kCaveWait:
            k.call().call(velm_s10_kind314_wait);
            break;
        case kCaveMove:
            k.call().call(velm_s10_kind314_move);
            break;
        case kCaveAttack:
            k.call().call(velm_s10_cave_8021EF04);
            break;
        case kStateDefeated:
            k.call().call(velm_s10_kind314_spin_out);
            return;
        default:
            break;
    }
    // Every state but the defeat keeps it on the floor.
    k.object.y = k.ground_height();
}
