// Kind 267, the hopper that stands within 400 and throws what it carries.
#include "game/section04/addresses.h"
#include "game/section04/hook_sites.h"
#include "game/section04/hoppers.h"
#include "hopper_steps.h"

using namespace game::section04;
using namespace game::stage_overlays;

namespace throwing_hopper {

constexpr float kAimTurn = 10.0f;
constexpr float kThrowRadius = 400.0f;
constexpr float kAimCone = 30.0f;
constexpr float kThrowTurn = 3.0f;
constexpr std::uint32_t kReleaseSound = 240;

enum Throw : std::int16_t { kAim = 0, kThrowing = 1 };

constexpr HopperKind kKind267{site::kKind267WatchSlowingSite,
                              site::kKind267LandedSlowingSite,
                              site::kKind267PushSlowingSite,
                              site::kKind267SlideSite,
                              1.0f,
                              12.0f,
                              true};

void aim(const EnemyKind& k, const GuestField<std::int16_t>& step) {
    k.work.heading = k.turn_toward_player(kAimTurn);
    if (!k.player_within(kThrowRadius)) {
        k.enter(kHopperHop);
        return;
    }
    const auto off_aim = k.work.value_float[4];
    off_aim = k.wrap(k.work.heading, -k.angle_to_player());
    if (off_aim <= kAimCone || off_aim >= 360.0f - kAimCone) {
        k.start_animation(k.object.address(), 5);
        if (k.work.child[0] == -1) {
            k.create_held_child(kKind267CarriedList);
        }
        step = kThrowing;
    }
}

void throw_carried(const EnemyKind& k, const GuestField<std::int16_t>& step) {
    k.work.heading = k.turn_toward_player(kThrowTurn);
    if (k.animation_ended()) {
        step = kAim;
        k.start_animation(k.object.address(), 6);
    }
    const std::int16_t carried = k.work.child[0];
    if (carried == -1) {
        return;
    }
    // The carried object leaves the hand when its own animation is back at its start.
    if (k.animation_at_start(game::section03::object_record_address(carried),
                             frame_site(kSectionNumber, site::kKind267ReleaseSite))) {
        k.play_sound(kReleaseSound);
        k.call().arg(k.object.address()).arg(0u).call_at(game::section03::fn::velm_object_detach_child);
    }
}

}  // namespace throwing_hopper

void velm_s4_kind267_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_hopper(rdram, ctx, kKind267List, kKind267Script);
}

void velm_s4_kind267_watch(std::uint8_t* rdram, guest_context* ctx) {
    hopper_watch(EnemyKind{rdram, ctx}, throwing_hopper::kKind267);
}

void velm_s4_kind267_hop(std::uint8_t* rdram, guest_context* ctx) {
    hopper_hop(EnemyKind{rdram, ctx}, throwing_hopper::kKind267);
}

void velm_s4_kind267_throw(std::uint8_t* rdram, guest_context* ctx) {
    using namespace throwing_hopper;
    const EnemyKind k{rdram, ctx};
    const auto step = k.work.counter[0];
    if (k.first_run()) {
        k.stop();
        k.start_animation(k.object.address(), 6);
        k.work.counter[1] = 0;
        step = kAim;
        k.work.value_float[4] = 0.0f;
    }
    if (step == kAim) {
        aim(k, step);
    } else if (step == kThrowing) {
        throw_carried(k, step);
    }
    k.object.rotation_y = k.work.heading;
}

void velm_s4_kind267_knocked_away(std::uint8_t* rdram, guest_context* ctx) {
    hopper_knocked_away(EnemyKind{rdram, ctx}, throwing_hopper::kKind267);
}

void velm_s4_kind267_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s4_kind267_behaviour, kRomAddress, velm_s4_kind267_behaviour)) {
        return;
    }
    switch (k.object.state) {
        case kHopperWatch:
            k.call().call(velm_s4_kind267_watch);
            break;
        case kHopperHop:
            k.call().call(velm_s4_kind267_hop);
            break;
        case kHopperThrow:
            k.call().call(velm_s4_kind267_throw);
            break;
        case kStateDefeated:
            k.call().call(velm_s4_kind267_knocked_away);
            break;
        default:
            break;
    }
}
