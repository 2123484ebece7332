// Kind 341, the hovering charger.
#include "game/section04/hover_charger.h"

#include "game/section04/addresses.h"
#include "game/section04/hook_sites.h"
#include "hover_steps.h"

using namespace game::section04;
using namespace game::stage_overlays;

namespace hover_charger {

// The work halfwords: the bob phase in whole degrees while hovering, else the sub-state; the
// knock-back flag; the awake flag.
constexpr std::uint32_t kKnockedOffset = 0x36;
constexpr float kWakeRadius = 1000.0f;
constexpr float kChargeSpeed = 20.0f;
constexpr float kChargeTurn = 10.0f;
constexpr float kLungeRadius = 400.0f;
constexpr float kGiveUpRadius = 1100.0f;
constexpr float kAimSlowing = 2.0f;
constexpr float kAimTurn = 20.0f;
constexpr float kLungeBoost = 15.0f;
constexpr float kBackOffTop = 10.0f;
constexpr std::uint32_t kLungeSound = 242;

enum Charge : std::int16_t { kWindUp = 0, kCharging = 1, kRecoil = 2, kGiveUp = 3 };
enum Lunge : std::int16_t { kAim = 0, kLunging = 1, kBackOff = 2 };

struct Fields {
    explicit Fields(const EnemyKind& k)
        : step(k.work.counter[0]), knocked(k.work.counter[1]), awake(k.work.counter[2]), bob(k.work.value_float[4]) {}
    GuestField<std::int16_t> step;
    GuestField<std::int16_t> knocked;
    GuestField<std::int16_t> awake;
    GuestField<float> bob;
};

void hover(const EnemyKind& k, const Fields& f) {
    drift_with_pushes(k, f.knocked, site::kChargerPushSlowingSite);
    hover_bob(k, HoverBob{kChargerBobFactor, kChargerSettleFactor, kWakeRadius, site::kChargerBobHeightSite,
                          site::kChargerSettleSite});
}

void charge(const EnemyKind& k, const Fields& f) {
    switch (f.step) {
        case kWindUp:
            k.work.heading = k.turn_toward_player(kChargeTurn);
            if (k.animation_ended_unsampled()) {
                f.step = kCharging;
                k.work.speed = kChargeSpeed;
            }
            break;
        case kCharging:
            if (f.knocked == 0) {
                k.work.heading = k.turn_toward_player(kChargeTurn);
                if (k.player_within(kLungeRadius)) {
                    k.enter(kChargerLunge);
                }
                if (!k.player_within(kGiveUpRadius)) {
                    f.step = kGiveUp;
                    k.work.speed = 0.0f;
                    k.start_animation(k.object.address(), 2);
                }
            } else {
                f.step = kRecoil;
            }
            break;
        case kRecoil:
            k.work.speed = k.equation(site::kChargerRecoilSite, k.work.speed - 1.0f);
            if (k.work.speed <= 0.0f) {
                f.step = kCharging;
                f.knocked = 0;
                k.work.speed = kChargeSpeed;
                k.work.heading = k.object.rotation_y;
            }
            break;
        case kGiveUp:
            if (k.animation_ended()) {
                k.enter(kChargerHover);
            }
            break;
        default:
            break;
    }
}

void lunge(const EnemyKind& k, const Fields& f) {
    switch (f.step) {
        case kAim:
            if (k.work.speed > kAimSlowing) {
                k.work.speed = k.work.speed - kAimSlowing;
            }
            k.work.heading = k.turn_toward_player(kAimTurn);
            if (k.animation_ended()) {
                k.start_animation(k.object.address(), 4);
                f.step = kLunging;
            }
            break;
        case kLunging:
            if (f.knocked == 1) {
                k.work.speed = 0.0f;
            }
            k.work.speed = k.work.speed + kLungeBoost;
            if (k.animation_ended()) {
                k.start_animation(k.object.address(), 5);
                f.step = kBackOff;
                k.work.speed = 0.0f;
                if (f.knocked == 0) {
                    // It backs off while still facing the player.
                    k.work.heading = k.wrap(k.work.heading, 180.0f);
                    f.knocked = 1;
                }
            }
            break;
        case kBackOff:
            if (k.work.speed < kBackOffTop) {
                k.work.speed = k.equation(site::kChargerBackOffSite, k.work.speed + 1.0f);
            }
            if (k.animation_ended()) {
                k.work.heading = k.object.rotation_y;
                k.work.first_call = 0;
                f.step = kLunging;
                f.knocked = 0;
                if (!k.player_within(kLungeRadius)) {
                    k.enter(kChargerHover);
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace hover_charger

void velm_s4_kind341_hover(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const hover_charger::Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        f.awake = 0;
        f.knocked = 0;
        f.step = 0;
        f.bob = 0.0f;
        k.start_animation(k.object.address(), 0);
    }
    hover_charger::hover(k, f);
}

void velm_s4_kind341_charge(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const hover_charger::Fields f{k};
    if (k.first_run()) {
        f.knocked = 0;
        f.step = 0;
        k.work.speed = 0.0f;
        k.start_animation(k.object.address(), 1);
    }
    hover_charger::charge(k, f);
    walker_tail(k, hover_charger::kKnockedOffset);
}

void velm_s4_kind341_lunge(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const hover_charger::Fields f{k};
    if (k.first_run()) {
        f.knocked = 0;
        f.step = 0;
        k.work.speed = hover_charger::kChargeSpeed;
        k.work.heading = k.object.rotation_y;
        k.start_animation(k.object.address(), 3);
        k.play_sound(hover_charger::kLungeSound);
    }
    hover_charger::lunge(k, f);
    walker_tail(k, hover_charger::kKnockedOffset);
}

void velm_s4_kind341_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s4_kind341_behaviour, kRomAddress, velm_s4_kind341_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kChargerHover:
            k.call().call(velm_s4_kind341_hover);
            break;
        case kChargerCharge:
            k.call().call(velm_s4_kind341_charge);
            break;
        case kChargerLunge:
            k.call().call(velm_s4_kind341_lunge);
            break;
        case kStateDefeated:
            k.call().call(velm_enemy_dying_shake);
            break;
        default:
            break;
    }
}
