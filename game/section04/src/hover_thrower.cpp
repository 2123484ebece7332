// Kind 342, the hovering thrower.
#include "game/section04/hover_thrower.h"

#include "game/section04/addresses.h"
#include "game/section04/hook_sites.h"
#include "hover_steps.h"
#include "shooter_steps.h"

using namespace game::section04;
using namespace game::stage_overlays;

namespace hover_thrower {

constexpr std::uint32_t kKnockedOffset = 0x36;
constexpr float kWakeRadius = 600.0f;
constexpr float kAimTurn = 20.0f;
constexpr float kThrowTurn = 10.0f;
// The player counts as ahead within this many degrees either way.
constexpr float kAimCone = 30.0f;
constexpr float kThrowFrame = 18.0f;
constexpr std::int16_t kPauseTicks = 15;
constexpr float kCloseRadius = 720.0f;
constexpr float kApproachSpeed = 10.0f;
constexpr float kSlowing = 2.0f;

enum Step : std::int16_t { kAim = 0, kThrow = 1, kPause = 2, kApproach = 3, kGiveUp = 4 };

constexpr JumpTable kStepJumps{
    "velm_s4_demo_8021E644", fn::velm_s4_demo_8021E644, kThrowerStepJumps, 5, kRamAddress, kCodeEnd};

struct Fields {
    explicit Fields(const EnemyKind& k)
        : step(k.work.counter[0]),
          knocked(k.work.counter[1]),
          pause(k.work.counter[2]),
          off_aim(k.work.value_float[4]) {}
    GuestField<std::int16_t> step;
    GuestField<std::int16_t> knocked;
    GuestField<std::int16_t> pause;
    // The player's angle from the heading.
    GuestField<float> off_aim;
};

void slow_down(const EnemyKind& k, std::uint32_t site) {
    if (k.work.speed > 0.0f) {
        k.work.speed = k.equation(site, k.work.speed - kSlowing);
    }
}

void aim(const EnemyKind& k, const Fields& f) {
    k.work.heading = k.turn_toward_player(kAimTurn);
    f.off_aim = k.wrap(k.work.heading, -k.angle_to_player());
    if (f.off_aim <= kAimCone || f.off_aim >= 360.0f - kAimCone) {
        f.step = kThrow;
        k.start_animation(k.object.address(), 3);
    }
}

void throw_projectile(const EnemyKind& k, const Fields& f) {
    k.work.heading = k.turn_toward_player(kThrowTurn);
    if (k.frame_reached(kThrowFrame, frame_site(kSectionNumber, site::kThrowerThrowFrameSite))) {
        fire_from_hand(k, kThrowerProjectileList);
    }
    if (k.animation_ended_unsampled()) {
        f.step = kPause;
    }
}

void pause(const EnemyKind& k, const Fields& f) {
    f.pause = static_cast<std::int16_t>(f.pause + 1);
    if (f.pause == kPauseTicks) {
        f.pause = 0;
        f.step = kAim;
        if (!k.player_within(kCloseRadius)) {
            k.work.speed = kApproachSpeed;
            f.step = kApproach;
            k.start_animation(k.object.address(), 1);
        }
    }
}

void approach(const EnemyKind& k, const Fields& f) {
    if (f.knocked == 1) {
        if (k.work.speed > 0.0f) {
            slow_down(k, site::kThrowerApproachSlowingSite);
        } else {
            k.work.heading = k.object.rotation_y;
            f.knocked = 0;
            if (!k.player_within(kWakeRadius)) {
                f.step = kGiveUp;
                k.start_animation(k.object.address(), 2);
            }
        }
    } else {
        k.work.speed = kApproachSpeed;
        k.work.heading = k.turn_toward_player(kAimTurn);
    }
    if (k.player_within(kWakeRadius)) {
        // Close enough again: the attack starts over with a new aim.
        k.work.first_call = 0;
    }
}

void give_up(const EnemyKind& k) {
    slow_down(k, site::kThrowerGiveUpSlowingSite);
    if (k.animation_ended()) {
        k.enter(kThrowerHover);
    }
}

}  // namespace hover_thrower

void velm_s4_kind342_hover(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        k.work.counter[2] = 0;
        k.work.counter[0] = 0;
        k.work.value_float[4] = 0.0f;
        k.start_animation(k.object.address(), 0);
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    hover_bob(k, HoverBob{kThrowerBobFactor, kThrowerSettleFactor, hover_thrower::kWakeRadius,
                          site::kThrowerAsleepHeightSite, site::kThrowerWakingHeightSite});
}

void velm_s4_demo_8021E644(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hover_thrower;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.pause = 0;
        f.knocked = 0;
        f.step = 0;
        f.off_aim = 0.0f;
        k.work.speed = 0.0f;
        k.work.heading = k.object.rotation_y;
    }
    if (jump_table_has_case(k.mem(), kStepJumps, f.step)) {
        switch (f.step) {
            case kAim:
                aim(k, f);
                break;
            case kThrow:
                throw_projectile(k, f);
                break;
            case kPause:
                pause(k, f);
                break;
            case kApproach:
                approach(k, f);
                break;
            default:
                give_up(k);
                break;
        }
    }
    walker_tail(k, kKnockedOffset);
}

void velm_s4_kind342_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s4_kind342_behaviour, kRomAddress, velm_s4_kind342_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kThrowerHover:
            k.call().call(velm_s4_kind342_hover);
            break;
        case kThrowerAttack:
            k.call().call(velm_s4_demo_8021E644);
            break;
        case kStateDefeated:
            k.call().call(velm_enemy_dying_shake);
            break;
        default:
            break;
    }
}
