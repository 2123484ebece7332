// Kind 351, the bomber.
#include "game/section30/bomber.h"

#include "game/section03/object_creation.h"
#include "game/section30/addresses.h"
#include "game/section30/hook_sites.h"
#include "member_steps.h"

using namespace game::section30;
using namespace game::stage_overlays;

namespace bomber {

constexpr float kAimTurn = 10.0f;
constexpr float kApproachTurn = 15.0f;
constexpr float kAimCone = 30.0f;
constexpr float kFollowerCone = 15.0f;
constexpr float kLoseRadius = 800.0f;
constexpr float kRunRadius = 300.0f;
constexpr float kTopSpeed = 50.0f;
constexpr float kSpeedUp = 5.0f;
constexpr float kBrake = 5.0f;
constexpr float kBumpEndSpeed = 5.0f;
constexpr std::int16_t kSwerve = 15;
constexpr std::int16_t kSwerveChoices = 3;
constexpr std::int16_t kRunFrames = 14;
constexpr std::uint32_t kChargeSound = 242;
constexpr std::uint32_t kProbeMode = 4;
constexpr float kProbeDistance = 50.0f;
constexpr float kGroundOffset = 20.0f;
// Where a bomb leaves the bomber, in its own frame.
constexpr FramePoint kReleasePoint{0.0f, 40.0f, -15.0f};

enum Phase : std::int16_t { kAim = 0, kApproach = 1, kRun = 2, kBrakeToAim = 3 };
enum Bump : std::int16_t { kNoBump = 0, kBumped = 1, kSlowing = 2 };

void speed_up(const EnemyKind& k, std::uint32_t site) {
    if (k.work.speed < kTopSpeed) {
        k.work.speed = k.equation(site, k.work.speed + kSpeedUp);
    }
}

void release(const EnemyKind& k) {
    const float yaw = k.object.rotation_y;
    const FramePoint at = k.point_in_frame(yaw, {k.object.x, k.object.y, k.object.z}, kReleasePoint);
    const std::uint32_t bomb = k.create_group(kBomberReleaseList, at, yaw);
    if (bomb != 0) {
        k.call().arg(k.object.address()).arg(bomb).call_at(game::section03::fn::velm_object_group_join);
    }
}

// The run past the player: a bomb every fourth frame, two frames swerving away from the player's
// side, eleven turning back, then the brake.
void run(const EnemyKind& k) {
    const auto phase = k.work.counter[kPhaseCounter];
    const auto count = k.work.counter[kTurnLengthCounter];
    const auto swerve = k.work.counter[kTurnWayCounter];
    speed_up(k, site::kBomberRunSpeedSite);
    if ((count & 3) == 0) {
        release(k);
    }
    count = static_cast<std::int16_t>(count + 1);
    if (count < kSwerveChoices) {
        swerve = k.turn_direction_to_player(0.0f) > 0 ? kSwerve : static_cast<std::int16_t>(-kSwerve);
        k.work.heading = k.equation(site::kBomberSwerveSite, k.wrap(k.work.heading, static_cast<float>(-swerve)));
    } else if (count < kRunFrames) {
        k.work.heading = k.equation(site::kBomberSwerveSite, k.wrap(k.work.heading, static_cast<float>(swerve)));
    } else {
        count = 0;
        phase = kBrakeToAim;
    }
}

void by_phase(const EnemyKind& k) {
    const auto phase = k.work.counter[kPhaseCounter];
    if (phase == kAim) {
        k.work.speed = 0.0f;
        k.work.heading = k.turn_toward_player(kAimTurn);
        const auto off_player = k.work.value_float[kAngleValue];
        off_player = k.wrap(k.work.heading, -k.angle_to_player());
        if ((off_player <= kAimCone || off_player >= 360.0f - kAimCone) &&
            tracked_child_aligned(k, child_record(k.work, 0), k.work.value_float[kChildAngleValue], kFollowerCone)) {
            k.play_sound(kChargeSound);
            phase = kApproach;
        }
        if (!k.player_within(kLoseRadius)) {
            k.enter(kBomberPatrol);
        }
    } else if (phase == kApproach) {
        k.work.heading = k.turn_toward_player(kApproachTurn);
        speed_up(k, site::kBomberApproachSpeedSite);
        if (k.player_within(kRunRadius)) {
            phase = kRun;
        }
    } else if (phase == kRun) {
        run(k);
    } else if (phase == kBrakeToAim) {
        const float slower = k.work.speed - kBrake;
        const bool stopped = slower <= kBrake;
        k.work.speed = k.equation(site::kBomberRunBrakeSite, stopped ? 0.0f : slower);
        if (stopped) {
            phase = kAim;
        }
    }
}

}  // namespace bomber

void velm_s30_k351_patrol(std::uint8_t* rdram, guest_context* ctx) {
    patrol(EnemyKind{rdram, ctx},
           {kBomberAttackRun, false, site::kBomberBrakeSite, site::kBomberTurnSite, site::kBomberYawSite});
}

void velm_s30_k351_attack_run(std::uint8_t* rdram, guest_context* ctx) {
    using namespace bomber;
    const EnemyKind k{rdram, ctx};
    const auto phase = k.work.counter[kPhaseCounter];
    const auto bump = k.work.counter[kBumpCounter];
    const auto slowing = k.work.value_float[kKeptValue];
    if (k.first_run()) {
        phase = kAim;
        bump = kNoBump;
        k.work.counter[kTurnLengthCounter] = 0;
        k.work.counter[kTurnWayCounter] = 0;
        k.work.value_float[kAngleValue] = 0.0f;
        slowing = 0.0f;
        k.work.value_float[kChildAngleValue] = 0.0f;
    }
    if (bump == kNoBump) {
        by_phase(k);
    }
    if (bump == kBumped) {
        slowing = static_cast<float>(static_cast<double>(k.work.speed) * k.constant(kBomberBumpSlowing));
        bump = kSlowing;
    }
    if (bump == kSlowing) {
        const float slower = k.work.speed - slowing;
        const bool stopped = slower <= slowing;
        k.work.speed = k.equation(site::kBomberBumpSite, stopped ? kBumpEndSpeed : slower);
        if (stopped) {
            phase = kAim;
            bump = kNoBump;
            k.work.heading = k.object.rotation_y.get();
        }
    }
    if (k.has_contact()) {
        k.work.heading = k.contact_angle_reversed();
        raise_bump_from_rest(bump);
    }
    if (bump == kNoBump) {
        k.object.rotation_y = k.equation(site::kBomberRunYawSite, k.work.heading);
    }
    k.set_velocity_from_heading();
    if (k.move_blocked(kProbeMode, kProbeDistance, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
        raise_bump_from_rest(bump);
    }
    glue_to_ground(k, kGroundOffset);
}

void velm_s30_k351_dying(std::uint8_t* rdram, guest_context* ctx) {
    spin_hop_death(EnemyKind{rdram, ctx}, true, site::kBomberSpinSite);
}

void velm_s30_k351_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s30_k351_update, kRomAddress, velm_s30_k351_update)) {
        return;
    }
    switch (k.object.state) {
        case kBomberPatrol:
            k.call().call(velm_s30_k351_patrol);
            break;
        case kBomberAttackRun:
            k.call().call(velm_s30_k351_attack_run);
            break;
        case kStateDefeated:
            k.call().call(velm_s30_k351_dying);
            break;
        default:
            break;
    }
}
