// Kinds 283 and 284, the walker and the sentry with a held child.
#include "game/section32/held_child_walkers.h"

#include "game/section00/sprite_anims.h"
#include "game/section32/addresses.h"
#include "game/section32/hook_sites.h"
#include "walker_steps.h"

using namespace game::section32;
using namespace game::stage_overlays;

namespace held_child_walkers {

constexpr float kWatchRadius = 800.0f;
constexpr float kAttackRadius = 300.0f;
constexpr float kWalkerReleaseRadius = 420.0f;
constexpr float kSentryReleaseRadius = 430.0f;
constexpr float kWalkSpeed = 10.0f;
constexpr float kChaseSpeed = 20.0f;
constexpr float kChaseTurn = 20.0f;
constexpr float kAttackTurn = 5.0f;
constexpr std::uint16_t kWalkLength = 301;
constexpr std::uint16_t kChaseLength = 601;
constexpr float kShrink = 0.05f;
constexpr float kGone = 0.15f;
constexpr float kShakeSpeed = 20.0f;
constexpr std::int16_t kSpinUp = 8;

enum WalkerState : std::int32_t { kTurn = 1, kWalk = 2, kChase = 3, kAttack = 4 };
enum SentryState : std::int32_t { kWatch = 1, kSentryAttack = 2 };
enum Animation : std::uint32_t { kStand = 0, kHold = 1, kSentryHold = 2 };

constexpr JumpTable kKind283States{
    "velm_s32_remaining_80220DF4", kKind283StateJump, kKind283StateTable, 10, kRamAddress, kCodeEnd};

void sprite(const EnemyKind& k, std::uint32_t script) { k.start_sprite_anim(2, script); }

void animate(const EnemyKind& k, Animation a) { k.start_animation(k.object.address(), a); }

// A walk back into the turn state, turning while it walks, the distance counted afresh.
void walk_on_turning(const EnemyKind& k) {
    k.enter(kTurn);
    k.work.counter[kDistance] = 0;
    k.work.counter[kTurnMode] = kTurnWalking;
}

bool walked(const EnemyKind& k, std::uint16_t length) {
    return static_cast<std::uint16_t>(k.work.counter[kDistance]) >= length;
}

void turn_from_contact(const EnemyKind& k) {
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
    }
}

// The attack of both kinds: turning slowly toward the player while holding the child, and back to
// `leave_to` without it once the player is beyond `release`.
void attack(const EnemyKind& k, Animation hold, float release, std::int32_t leave_to, bool calms,
            std::uint32_t heading_site, std::uint32_t yaw_site) {
    if (k.first_run()) {
        k.stop();
        animate(k, hold);
        hold_child(k, kHeldChildList);
        sprite(k, kAttackScript);
    }
    k.work.heading = k.equation(heading_site, k.turn_toward_player(kAttackTurn));
    if (!k.player_within(release)) {
        if (calms) {
            sprite(k, kCalmScript);
        }
        k.enter(leave_to);
        release_child(k);
    }
    k.object.rotation_y = k.equation(yaw_site, k.work.heading);
}

}  // namespace held_child_walkers

using namespace held_child_walkers;

void velm_s32_k283_turn(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.stop();
        start_turn(k);
        sprite(k, kCalmScript);
    }
    turn_step(k, {site::kWalkerTurnedSite, site::kWalkerTurnSite, site::kWalkerTurnYawSite});
    if (turn_complete(k)) {
        k.enter(kWalk);
        k.stop();
        return;
    }
    walk_distance(k);
    k.set_velocity_from_heading();
    handle_block(k, {0.0f, 0.0f, 0.0f}, false);
    place_on_ground(k);
    if (k.player_within(kWatchRadius) && k.work.counter[kTurnMode] != kTurnStanding) {
        k.work.speed = 0.0f;
        k.enter(kChase);
    }
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
        k.enter(kWalk);
    }
}

void velm_s32_k283_walk(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.velocity_y = 0.0f;
        k.work.speed = kWalkSpeed;
        k.work.heading = k.object.rotation_y;
        animate(k, kStand);
    }
    walk_distance(k);
    k.set_velocity_from_heading();
    turn_from_contact(k);
    handle_block(k, {0.0f, 0.0f, 0.0f}, true);
    place_on_ground(k);
    if (k.player_within(kWatchRadius)) {
        k.enter(kChase);
    } else if (walked(k, kWalkLength)) {
        walk_on_turning(k);
    }
}

void velm_s32_k283_chase(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.velocity_y = 0.0f;
        k.work.counter[kDistance] = 0;
        k.work.speed = kChaseSpeed;
        k.work.heading = k.object.rotation_y;
        animate(k, kStand);
    }
    walk_distance(k);
    k.work.heading = k.equation(site::kWalkerChaseSite, k.turn_toward_player(kChaseTurn));
    k.object.rotation_y = k.equation(site::kWalkerChaseYawSite, k.work.heading);
    k.set_velocity_from_heading();
    turn_from_contact(k);
    handle_block(k, {0.0f, 0.0f, 0.0f}, true);
    place_on_ground(k);
    if (k.player_within(kAttackRadius)) {
        k.work.speed = 0.0f;
        k.enter(kAttack);
    } else if (walked(k, kChaseLength)) {
        walk_on_turning(k);
    }
}

void velm_s32_k283_attack(std::uint8_t* rdram, guest_context* ctx) {
    attack(EnemyKind{rdram, ctx}, kHold, kWalkerReleaseRadius, kChase, true, site::kWalkerAttackSite,
           site::kWalkerAttackYawSite);
}

// It shakes back and forth at 20 a frame while it shrinks.
void velm_s32_k283_defeat(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.stop();
        k.work.counter[kDistance] = 0;
        k.work.speed = kShakeSpeed;
        k.work.heading = k.wrap(k.work.heading, 90.0f);
        k.hold_animation();
        release_child(k);
    }
    k.work.heading = k.equation(site::kWalkerShakeSite, k.wrap(k.work.heading, 180.0f));
    const float s = k.object.scale_z - kShrink;
    k.object.scale_z = k.equation(site::kWalkerShrinkSite, s);
    k.object.scale_y = k.equation(site::kWalkerShrinkYSite, s);
    k.object.scale_x = k.equation(site::kWalkerShrinkXSite, s);
    k.set_velocity_from_heading();
    if (k.object.scale_y < kGone) {
        k.destroy();
    }
}

void velm_s32_remaining_80220DF4(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s32_remaining_80220DF4, kRomAddress, velm_s32_remaining_80220DF4)) {
        return;
    }
    const std::int32_t state = k.object.state;
    if (!jump_table_has_case(k.mem(), kKind283States,
                             static_cast<std::int32_t>(static_cast<std::uint32_t>(state) - 1u))) {
        return;
    }
    switch (state) {
        case kTurn:
            k.call().call(velm_s32_k283_turn);
            break;
        case kWalk:
            k.call().call(velm_s32_k283_walk);
            break;
        case kChase:
            k.call().call(velm_s32_k283_chase);
            break;
        case kAttack:
            k.call().call(velm_s32_k283_attack);
            break;
        case kStateDefeated:
            k.call().call(velm_s32_k283_defeat);
            break;
        default:
            break;
    }
}

void velm_s32_k284_watch(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.value_float[kTurned] = 0.0f;
        k.work.speed = 0.0f;
        k.stop();
        animate(k, kStand);
        sprite(k, kCalmScript);
    }
    if (k.player_within(kWatchRadius)) {
        const float t = k.turn_toward_player(kChaseTurn);
        k.work.value_float[kTurned] = t;
        if (t == k.work.heading) {
            if (k.animation_ended()) {
                animate(k, kStand);
            }
        } else {
            k.work.heading = k.equation(site::kSentryWatchSite, t);
            if (k.animation_ended()) {
                k.start_held_animation(kHold);
            }
        }
        if (k.player_within(kAttackRadius)) {
            k.work.speed = 0.0f;
            k.enter(kSentryAttack);
        }
    }
    k.object.rotation_y = k.equation(site::kSentryWatchYawSite, k.work.heading);
}

void velm_s32_k284_attack(std::uint8_t* rdram, guest_context* ctx) {
    attack(EnemyKind{rdram, ctx}, kSentryHold, kSentryReleaseRadius, kWatch, false, site::kSentryAttackSite,
           site::kSentryAttackYawSite);
}

// It spins faster by 8 degrees a frame every frame while it shrinks.
void velm_s32_k284_defeat(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto rate = k.work.counter[kDistance];
    if (k.first_run()) {
        k.stop();
        rate = 0;
        k.work.speed = 0.0f;
        k.hold_animation();
        release_child(k);
    }
    rate = static_cast<std::int16_t>(rate + kSpinUp);
    k.work.heading = k.equation(site::kSentrySpinSite, k.wrap(k.work.heading, static_cast<float>(rate)));
    const float s = k.object.scale_z - kShrink;
    k.object.scale_y = k.equation(site::kSentryShrinkSite, s);
    k.object.rotation_y = k.equation(site::kSentrySpinYawSite, k.work.heading);
    k.object.scale_z = k.equation(site::kSentryShrinkZSite, s);
    k.object.scale_x = k.equation(site::kSentryShrinkXSite, s);
    if (k.object.scale_y < kGone) {
        k.destroy();
    }
}

void velm_s32_k284_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s32_k284_update, kRomAddress, velm_s32_k284_update)) {
        return;
    }
    switch (k.object.state) {
        case kWatch:
            k.call().call(velm_s32_k284_watch);
            break;
        case kSentryAttack:
            k.call().call(velm_s32_k284_attack);
            break;
        case kStateDefeated:
            k.call().call(velm_s32_k284_defeat);
            break;
        default:
            break;
    }
}
