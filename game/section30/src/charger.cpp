// Kind 350, the charger.
#include "game/section30/charger.h"

#include "game/section30/addresses.h"
#include "game/section30/hook_sites.h"
#include "member_steps.h"

using namespace game::section30;
using namespace game::stage_overlays;

namespace charger {

constexpr float kStartSpeed = 10.0f;
constexpr float kTopSpeed = 50.0f;
constexpr float kSpeedUp = 5.0f;
constexpr float kBrake = 5.0f;
constexpr float kBumpBrake = 2.0f;
constexpr float kFirstHeightAbove = 10.0f;
constexpr float kChargeRadius = 500.0f;
constexpr std::uint32_t kProbeMode = 1;
constexpr float kProbeDistance = 50.0f;
constexpr float kGroundOffset = 20.0f;

enum RunPhase : std::int16_t { kSpeedingUp = 0, kBraking = 1 };

}  // namespace charger

// Every damaging hit, on the charger or its follower, ends it.
void velm_s30_k350_message(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code == kContactLastHitPoint || code == kContactHit) {
        k.end_by_contact(kStateDefeated);
    }
}

// The opening run: faster while the ground keeps changing its height, braking once it stays level.
void velm_s30_k350_run(std::uint8_t* rdram, guest_context* ctx) {
    using namespace charger;
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[kPhaseCounter];
    const auto bump = k.work.counter[kBumpCounter];
    const auto last_height = k.work.value_float[kAngleValue];
    if (k.first_run()) {
        k.work.speed = kStartSpeed;
        k.work.vertical_speed = 0.0f;
        bump = 0;
        phase = kSpeedingUp;
        k.work.heading = k.object.rotation_y.get();
        last_height = k.object.y + kFirstHeightAbove;
        k.start_animation(k.object.address(), 0);
    }
    if (bump != 0) {
        k.work.speed = k.equation(site::kChargerRunBumpSite, k.work.speed - kBumpBrake);
        if (k.work.speed <= kStartSpeed) {
            k.work.heading = k.object.rotation_y.get();
            bump = 0;
        }
    }
    if (bump == 0) {
        if (phase == kSpeedingUp) {
            if (k.work.speed < kTopSpeed) {
                k.work.speed = k.equation(site::kChargerRunSpeedUpSite, k.work.speed + kSpeedUp);
            }
        } else if (phase == kBraking) {
            const float slower = k.work.speed - kBrake;
            const bool stopped = slower <= kStartSpeed;
            k.work.speed = k.equation(site::kChargerRunBrakeSite, stopped ? kStartSpeed : slower);
            if (stopped) {
                k.enter(k.player_within(kChargeRadius) ? kChargerCharge : kChargerPatrol);
            }
        }
    }
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
        bump = 1;
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    if (k.move_blocked(kProbeMode, kProbeDistance, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
        bump = 1;
    }
    glue_to_ground(k, kGroundOffset);
    if (k.object.y == last_height) {
        phase = kBraking;
    } else {
        last_height = k.object.y.get();
    }
    if (bump == 0) {
        k.object.rotation_y = k.equation(site::kChargerRunYawSite, k.work.heading);
    }
}

void velm_s30_k350_patrol(std::uint8_t* rdram, guest_context* ctx) {
    patrol(EnemyKind{rdram, ctx},
           {kChargerCharge, false, site::kChargerBrakeSite, site::kChargerTurnSite, site::kChargerYawSite});
}

void velm_s30_k350_charge(std::uint8_t* rdram, guest_context* ctx) {
    charge(EnemyKind{rdram, ctx}, {kChargerRun, false, 10.0f, site::kChargerChargeSpeedSite});
}

void velm_s30_k350_dying(std::uint8_t* rdram, guest_context* ctx) {
    spin_hop_death(EnemyKind{rdram, ctx}, true, site::kChargerSpinSite);
}

void velm_s30_k350_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s30_k350_update, kRomAddress, velm_s30_k350_update)) {
        return;
    }
    switch (k.object.state) {
        case kChargerRun:
            k.call().call(velm_s30_k350_run);
            break;
        case kChargerPatrol:
            k.call().call(velm_s30_k350_patrol);
            break;
        case kChargerCharge:
            k.call().call(velm_s30_k350_charge);
            break;
        case kStateDefeated:
            k.call().call(velm_s30_k350_dying);
            break;
        default:
            break;
    }
}
