// Kinds 277 and 279, the ground biters.
#include "game/section31/biters.h"

#include "game/section00/object_parts.h"
#include "game/section03/object_orientation.h"
#include "game/section31/addresses.h"
#include "game/section31/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"
#include "kind_steps.h"

using namespace game::section31;
using namespace game::stage_overlays;

namespace biters {

constexpr float kGroundOffset = 40.0f;
constexpr float kLungeRadius = 500.0f;
constexpr float kPursueLungeRadius = 300.0f;
constexpr float kTurn = 20.0f;
constexpr std::uint32_t kProbeMode = 0;
constexpr float kWanderReach = 70.0f;
constexpr float kLungeReach = 130.0f;
constexpr std::uint32_t kLungeSound = 248;

constexpr std::int16_t kSpeedUpFrames = 30;
constexpr std::int16_t kCycleFrames = 40;
constexpr float kWanderTop = 5.0f;
constexpr std::int32_t kWanderTurnSpread = -180;
constexpr float kLungeSpeed = 15.0f;
constexpr float kLungeEnd = 5.0f;
constexpr float kPursueSpeed = 10.0f;
constexpr std::int16_t kEmergeDelay = 5;
constexpr float kBuriedHeight = 0.2f;

enum Animation : std::uint32_t { kWalk = 0, kRun = 1, kOpen = 2, kBite = 3, kClose = 4 };

constexpr JumpTable kKind279States{
    "velm_s31_remaining_8021F77C", kKind279StateJump, kKind279StateTable, 10, kRamAddress, kCodeEnd};

void stand_on_ground(const EnemyKind& k) { k.object.y = k.ground_height() + kGroundOffset; }

// The moves a lunge and a pursuit end every frame with: a contact or an obstacle turns it away
// and sets the latch that stops its turning toward the player.
void turn_away_and_move(const EnemyKind& k, const GuestField<std::int16_t>& latch) {
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
        latch = 1;
    }
    k.set_velocity_from_heading();
    if (k.move_blocked(kProbeMode, kLungeReach, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
        latch = 1;
    }
    stand_on_ground(k);
}

// The pursuit's phase and latch (counters 0 and 1) read as one word, the phase in the high half.
std::uint32_t phase_and_latch(const EnemyKind& k) { return k.mem().u32(k.work.counter.address()); }

}  // namespace biters

// Twenty-nine frames speeding up to 5, then eleven slowing down while it turns by a drawn rate.
void velm_s31_k277_wander(std::uint8_t* rdram, guest_context* ctx) {
    using namespace biters;
    const EnemyKind k{rdram, ctx};
    const auto cycle = k.work.counter[0];
    const auto hit_points = k.work.counter[1];
    const auto turn_rate = k.work.value_float[4];
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        cycle = 0;
        turn_rate = 0.0f;
        hit_points = k.work.hit_points.get();
        k.start_animation(k.object.address(), kWalk);
        set_mouth(k, kMouthWalking);
    }
    cycle = static_cast<std::int16_t>(cycle + 1);
    if (cycle < kSpeedUpFrames) {
        if (k.work.speed < kWanderTop) {
            k.work.speed = k.equation(site::kBiterSpeedUpSite, k.work.speed + 1.0f);
        }
    } else {
        if (k.work.speed > 0.0f) {
            k.work.speed = k.equation(site::kBiterSlowSite, k.work.speed - 1.0f);
        }
        if (cycle == kSpeedUpFrames) {
            turn_rate = static_cast<float>(k.random_below(kWanderTurnSpread));
        }
        const auto turn = static_cast<float>(static_cast<double>(turn_rate.get()) * k.constant(kBiterTurnFactor));
        k.work.heading = k.equation(site::kBiterTurnSite, k.wrap(k.work.heading, turn));
        if (cycle >= kCycleFrames) {
            cycle = 0;
        }
    }
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    if (k.move_blocked(kProbeMode, kWanderReach, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
    }
    stand_on_ground(k);
    if (k.player_within_flat(kLungeRadius)) {
        k.enter(kBiterLunge);
    }
    // A hurt biter pursues from its next animation end, even with the player close.
    if (k.animation_ended() && k.work.hit_points != hit_points) {
        k.enter(kBiterPursue);
    }
}

void velm_s31_k277_lunge(std::uint8_t* rdram, guest_context* ctx) {
    using namespace biters;
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[0];
    const auto latch = k.work.counter[1];
    const auto hit_points = k.work.counter[2];
    if (k.first_run()) {
        latch = 0;
        phase = 0;
        hit_points = k.work.hit_points.get();
        k.play_sound(kLungeSound);
        k.start_animation(k.object.address(), kOpen);
        set_mouth(k, kMouthMoving);
    }
    if (phase == 0) {
        if (k.animation_ended()) {
            k.work.speed = kLungeSpeed;
            k.start_held_animation(kBite);
            set_mouth(k, kMouthBiting);
            phase = 1;
        }
    } else if (phase == 1) {
        if (k.work.speed > kLungeEnd) {
            k.work.speed = k.equation(site::kBiterLungeSlowSite, k.work.speed - 1.0f);
        } else {
            k.start_held_animation(kClose);
            set_mouth(k, kMouthMoving);
            latch = 0;
            phase = 2;
        }
    } else if (phase == 2 && k.animation_ended()) {
        if (k.work.hit_points == hit_points) {
            // Unhurt it lunges again, or goes back to its first state once the player has left.
            k.work.first_call = 0;
            if (!k.player_within_flat(kLungeRadius)) {
                k.object.state = kBiterFirst;
            }
        } else {
            k.enter(kBiterPursue);
        }
    }
    if (latch == 0) {
        k.work.heading = k.turn_toward_player(kTurn);
    }
    turn_away_and_move(k, latch);
}

void velm_s31_k277_pursue(std::uint8_t* rdram, guest_context* ctx) {
    using namespace biters;
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[0];
    const auto latch = k.work.counter[1];
    if (k.first_run()) {
        latch = 0;
        phase = 0;
        k.work.speed = kPursueSpeed;
        k.start_animation(k.object.address(), kRun);
        set_mouth(k, kMouthWalking);
    }
    if (phase == 0) {
        if (latch == 0 && k.player_within_flat(kPursueLungeRadius)) {
            k.play_sound(kLungeSound);
            k.start_animation(k.object.address(), kOpen);
            set_mouth(k, kMouthMoving);
            phase = 1;
        }
    } else if (phase == 1) {
        k.work.speed = kLungeSpeed;
        if (k.animation_ended()) {
            k.start_held_animation(kBite);
            set_mouth(k, kMouthBiting);
            phase = 2;
        }
    } else if (phase == 2) {
        if (k.animation_ended()) {
            k.start_held_animation(kClose);
            set_mouth(k, kMouthMoving);
            latch = 0;
            phase = 3;
        }
    } else if (phase == 3 && k.animation_ended()) {
        k.work.first_call = 0;
    }
    if (phase_and_latch(k) == 0) {
        k.work.heading = k.turn_toward_player(kTurn);
    }
    turn_away_and_move(k, latch);
    // Turned away before it lunges, it backs off slowing and comes on again at 10.
    if (phase_and_latch(k) == 1) {
        k.work.speed = k.equation(site::kBiterBackOffSite, k.work.speed - 1.0f);
        if (k.work.speed < 0.0f) {
            latch = 0;
            k.work.speed = kPursueSpeed;
        }
    }
}

void velm_s31_k277_shrink_death(std::uint8_t* rdram, guest_context* ctx) {
    shrink_away(EnemyKind{rdram, ctx}, {kBiterLastScale, kBiterShrinkShare, site::kBiterShrinkXSite,
                                        site::kBiterShrinkZSite, site::kBiterShrinkYSite});
}

void velm_s31_k277_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s31_k277_update, kRomAddress, velm_s31_k277_update)) {
        return;
    }
    switch (k.object.state) {
        case kBiterFirst:
            k.call().call(velm_s31_k277_wander);
            break;
        case kBiterLunge:
            k.call().call(velm_s31_k277_lunge);
            break;
        case kBiterPursue:
            k.call().call(velm_s31_k277_pursue);
            break;
        case kStateDefeated:
            k.call().call(velm_s31_k277_shrink_death);
            break;
        default:
            break;
    }
}

// Kind 279 grows out of the ground on its first emergence only; afterwards its first state only
// forwards to the wander.
void velm_s31_k279_emerge(std::uint8_t* rdram, guest_context* ctx) {
    using namespace biters;
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[0];
    const auto frames = k.work.counter[1];
    const auto emerged = k.work.counter[8];
    if (k.work.first_call == 0) {
        if (emerged != 0) {
            k.object.state = kEmergedWander;
            return;
        }
        k.work.first_call = 1;
        k.work.speed = 0.0f;
        frames = 0;
        phase = 0;
        k.object.scale_y = kBuriedHeight;
        k.call().arg(k.object.address()).arg(0u).call_at(game::section00::fn::velm_object_part_copy_model_data);
        set_mouth(k, kMouthWalking);
        emerged = 1;
    }
    if (phase == 0) {
        frames = static_cast<std::int16_t>(frames + 1);
        if (frames > kEmergeDelay) {
            const auto y = static_cast<double>(k.object.scale_y.get());
            if (y < k.constant(kEmergeRiseLimit)) {
                k.object.scale_y = k.equation(
                    site::kEmergeRiseSite,
                    static_cast<float>(y + (k.constant(kEmergeRiseTarget) - y) * k.constant(kEmergeRiseShare)));
            } else {
                phase = 1;
            }
        }
    }
    if (phase == 1) {
        const auto y = static_cast<double>(k.object.scale_y.get());
        if (y > k.constant(kEmergeSettleLimit)) {
            k.object.scale_y = k.equation(
                site::kEmergeSettleSite,
                static_cast<float>(y + (k.constant(kEmergeSettleTarget) - y) * k.constant(kEmergeSettleShare)));
        } else {
            k.object.scale_y = 1.0f;
            phase = 2;
        }
    }
    if (phase == 2) {
        k.work.heading = static_cast<float>(k.random_below(360));
        k.start_animation(k.object.address(), kWalk);
        k.enter(kEmergedWander);
    }
}

void velm_s31_remaining_8021F77C(std::uint8_t* rdram, guest_context* ctx) {
    using namespace biters;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s31_remaining_8021F77C, kRomAddress, velm_s31_remaining_8021F77C)) {
        return;
    }
    const std::int32_t state = k.object.state;
    const auto index = static_cast<std::int32_t>(static_cast<std::uint32_t>(state) - 1u);
    if (!jump_table_has_case(k.mem(), kKind279States, index)) {
        return;
    }
    switch (state) {
        case kBiterFirst:
            k.call().call(velm_s31_k279_emerge);
            break;
        case kBiterLunge:
            k.call().call(velm_s31_k277_lunge);
            break;
        case kBiterPursue:
            k.call().call(velm_s31_k277_pursue);
            break;
        case kEmergedWander:
            k.call().call(velm_s31_k277_wander);
            break;
        case kStateDefeated:
            k.call().call(velm_s31_k277_shrink_death);
            break;
        default:
            break;
    }
}
