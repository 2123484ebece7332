// Kind 298, the hopping thrower: it hops straight up when the player is near, aims and throws at
// the top of the hop and falls back.
#include "game/section03/object_motion.h"
#include "game/section04/addresses.h"
#include "game/section04/hook_sites.h"
#include "game/section04/throwers.h"
#include "thrower_steps.h"

using namespace game::section04;
using namespace game::stage_overlays;

namespace hopping_thrower {

constexpr float kSitAbove = 200.0f;
constexpr float kNoticeRadius = 1000.0f;
constexpr std::int16_t kLongWait = 60;
constexpr std::int16_t kShortWait = 30;
constexpr float kHopSpeed = 32.0f;
constexpr float kGravity = 2.0f;
constexpr float kFallBelow = -200.0f;
constexpr float kRiseAbove = 50.0f;
constexpr float kThrowTurn = 5.0f;

enum Step : std::int16_t { kAim = 0, kThrow = 1, kFall = 2 };

constexpr JumpTable kStateJumps{"velm_s4_demo_802223E4", 0x80222414, kKind298StateJumps, 11, kRamAddress, kCodeEnd};
constexpr ThrowerDefeat kDefeat{kKind298Script,
                                kKind298ScaleFloor,
                                kKind298ShrinkStep,
                                site::kKind298SpinYawSite,
                                site::kKind298ShrinkXSite,
                                site::kKind298ShrinkZSite,
                                site::kKind298ShrinkYSite,
                                site::kKind298ClimbSite,
                                site::kKind298ClimbYawSite};

void set_vertical_motion(const EnemyKind& k, float speed) {
    k.call()
        .arg(k.object.address())
        .arg_float_bits(speed)
        .arg_float_bits(kGravity)
        .call_at(game::section03::fn::velm_object_set_vertical_motion);
}

// 1 when it landed.
std::uint32_t fall_and_land(const EnemyKind& k) {
    return k.call()
        .arg(k.object.address())
        .arg_float_bits(0.0f)
        .arg_float_bits(0.0f)
        .arg_float_bits(kFallBelow)
        .arg_float_bits(kRiseAbove)
        .call_at(game::section03::fn::velm_object_fall_and_land)
        .v0();
}

}  // namespace hopping_thrower

void velm_s4_kind298_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_thrower(rdram, ctx, kKind298List, kKind298Script);
}

void velm_s4_kind298_idle(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        k.start_animation(k.object.address(), 0);
        k.object.y = k.ground_height() + hopping_thrower::kSitAbove;
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    if (k.player_within(hopping_thrower::kNoticeRadius)) {
        k.enter(kThrowerMove);
    }
}

void velm_s4_kind298_hop(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hopping_thrower;
    const EnemyKind k{rdram, ctx};
    const auto step = k.work.counter[0];
    const auto wait = k.work.counter[1];
    if (k.first_run()) {
        step = 0;
        wait = k.random_below(2) != 0 ? kLongWait : kShortWait;
    }
    if (step == 0) {
        if (wait > 0) {
            wait = static_cast<std::int16_t>(wait - 1);
        } else if (k.player_within(kNoticeRadius)) {
            set_vertical_motion(k, kHopSpeed);
            step = 1;
        } else {
            k.enter(kThrowerIdle);
        }
    }
    if (step != 0) {
        fall_and_land(k);
        // The top of the hop.
        if (k.work.velocity_y <= 0.0f) {
            k.work.velocity_y = 0.0f;
            k.enter(kThrowerThrow);
        }
    }
}

void velm_s4_kind298_attack(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hopping_thrower;
    const EnemyKind k{rdram, ctx};
    const auto step = k.work.counter[0];
    if (k.first_run()) {
        k.work.value_float[4] = 0.0f;
        if (k.player_within(kNoticeRadius)) {
            step = kAim;
            k.work.heading = k.object.rotation_y;
        } else {
            set_vertical_motion(k, 0.0f);
            step = kFall;
        }
    }
    switch (step) {
        case kAim:
            thrower_aim(k, true);
            break;
        case kThrow:
            k.work.heading = k.turn_toward_player(kThrowTurn);
            thrower_release(k, frame_site(kSectionNumber, site::kKind298ReleaseFrameSite));
            if (k.animation_ended()) {
                k.start_animation(k.object.address(), 0);
                set_vertical_motion(k, 0.0f);
                step = kFall;
            }
            break;
        case kFall:
            if (fall_and_land(k) == 1) {
                k.enter(kThrowerIdle);
            }
            break;
        default:
            break;
    }
    k.object.rotation_y = k.work.heading;
}

void velm_s4_kind298_defeated_spin(std::uint8_t* rdram, guest_context* ctx) {
    thrower_defeated_spin(EnemyKind{rdram, ctx}, hopping_thrower::kDefeat);
}

void velm_s4_kind298_knocked_away(std::uint8_t* rdram, guest_context* ctx) {
    thrower_knocked_away(EnemyKind{rdram, ctx}, hopping_thrower::kDefeat);
}

void velm_s4_demo_802223E4(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s4_demo_802223E4, kRomAddress, velm_s4_demo_802223E4)) {
        return;
    }
    const std::int32_t state = k.object.state;
    if (!jump_table_has_case(k.mem(), hopping_thrower::kStateJumps, state - 1)) {
        return;
    }
    switch (state) {
        case kThrowerIdle:
            k.call().call(velm_s4_kind298_idle);
            break;
        case kThrowerMove:
            k.call().call(velm_s4_kind298_hop);
            break;
        case kThrowerThrow:
            k.call().call(velm_s4_kind298_attack);
            break;
        case kStateDefeated:
            k.call().call(velm_s4_kind298_defeated_spin);
            break;
        case kThrowerKnockedAway:
            k.call().call(velm_s4_kind298_knocked_away);
            break;
        default:
            break;
    }
}
