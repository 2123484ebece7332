// The twin creature's hub state: strides toward the player, the launch attack when the player is
// near at a stride's end, and after two of those the run to the corner opposite the player, along
// x and then along z, that hands over to the charge.
#include "game/section00/random_angles.h"
#include "game/section03/object_update.h"
#include "game/stage_overlays/twin_creature.h"
#include "runtime/guest_arith.h"
#include "twin_creature_steps.h"

#include <cmath>

using namespace game::stage_overlays;
using namespace game::stage_overlays::twin_steps;

namespace twin_roam {

constexpr std::int16_t kStrideFrames = 20;
constexpr std::int16_t kBrakeFrom = 6;
constexpr std::int16_t kSlowingAt = 5;
constexpr float kBrake = 3.0f;
constexpr float kStrideSpeed = 10.0f;
constexpr float kEncounterRadius = 500.0f;
constexpr std::int16_t kEncountersBeforeCorner = 2;
constexpr float kCorner = 600.0f;
constexpr float kArrived = 50.0f;
constexpr float kCornerTopSpeed = 40.0f;
constexpr float kCornerAcceleration = 2.0f;
constexpr std::int16_t kTrailEvery = 2;
constexpr float kTrailHeight = 50.0f;
constexpr std::uint32_t kProbeMode = 4;
constexpr float kProbeAhead = 100.0f;

// Work +0x58 and +0x5C: the corner's x and z.
constexpr std::uint32_t kTargetX = 4;
constexpr std::uint32_t kTargetZ = 5;
// Work +0x36 in the corner run: 1 once the creature runs along z.
constexpr std::int16_t kAlongZ = 1;

enum CornerStep : std::int16_t { kChooseCorner = 0, kAim = 1, kRun = 2, kTurnAnimation = 3, kArrive = 4 };

// The direction animation of a heading seen from the creature's facing: 2 ahead, 8 to one side, 4
// behind, 6 to the other side.
std::int16_t direction_code(const EnemyKind& k, float heading) {
    const float r = k.wrap(heading, -k.object.rotation_y);
    if (r >= 320.0f || r <= 40.0f) {
        return 2;
    }
    if (r <= 140.0f) {
        return 8;
    }
    if (r <= 220.0f) {
        return 4;
    }
    return 6;
}

bool on_side(float target, float at) { return (target > 0.0f && at > 0.0f) || (target < 0.0f && at < 0.0f); }

void stride(const TwinCreatureSection& s, const EnemyKind& k) {
    const auto countdown = k.work.counter[kStep];
    float speed = k.work.speed;
    if (countdown >= kBrakeFrom) {
        speed = static_cast<float>(static_cast<double>(speed) + k.constant(s.stride_acceleration));
    } else {
        speed = speed - kBrake;
    }
    k.work.speed = k.equation(s.stride_site, speed);
    countdown = static_cast<std::int16_t>(countdown - 1);
    if (countdown <= 0) {
        countdown = kStrideFrames;
        if (k.player_within_flat(kEncounterRadius)) {
            k.work.speed = 0.0f;
            k.work.heading = k.object.rotation_y;
            k.enter(twin_state::kLaunch);
            k.work.counter[kCount] = static_cast<std::int16_t>(k.work.counter[kCount] + 1);
        } else {
            k.work.speed = kStrideSpeed;
            k.work.heading = k.angle_to_player();
            k.work.counter[kDirection] = direction_code(k, k.work.heading);
            k.work.counter[kAnimationRequest] = k.work.counter[kDirection];
        }
    }
    if (countdown == kSlowingAt) {
        k.work.counter[kAnimationRequest] = static_cast<std::int16_t>(k.work.counter[kDirection] + 1);
    }
}

// The corner run's sub-step; false when the routine ends here for this frame.
bool corner_run(const TwinCreatureSection& s, const EnemyKind& k) {
    const auto step = k.work.counter[kStep];
    const auto along = k.work.counter[kSecond];
    const GuestField<float> target_x = k.work.value_float[kTargetX];
    const GuestField<float> target_z = k.work.value_float[kTargetZ];
    if (!jump_table_has_case(k.mem(), s.corner_steps, step)) {
        return true;
    }
    switch (step) {
        case kChooseCorner:
            target_x = k.mem().f32(game::section03::kPlayerCopyX) >= 0.0f ? -kCorner : kCorner;
            target_z = k.mem().f32(game::section03::kPlayerCopyZ) >= 0.0f ? -kCorner : kCorner;
            step = kAim;
            break;
        case kAim: {
            k.work.speed = kStrideSpeed;
            along = 0;
            if (on_side(target_x, k.object.x)) {
                along = kAlongZ;
                if (on_side(target_z, k.object.z)) {
                    step = kArrive;
                    return false;
                }
            }
            float heading = 0.0f;
            if (along == kAlongZ) {
                heading = target_z > 0.0f ? 0.0f : 180.0f;
            } else {
                heading = target_x > 0.0f ? 90.0f : 270.0f;
            }
            k.work.heading = heading;
            k.work.counter[kDirection] = direction_code(k, heading);
            k.work.counter[kAnimationRequest] = k.work.counter[kDirection];
            step = kRun;
            break;
        }
        case kRun: {
            const float d = along == kAlongZ ? target_z - k.object.z : target_x - k.object.x;
            if (std::fabs(d) < kArrived) {
                k.work.speed = kStrideSpeed;
                k.work.counter[kAnimationRequest] = static_cast<std::int16_t>(k.work.counter[kDirection] + 1);
                step = kTurnAnimation;
            } else if (k.work.speed < kCornerTopSpeed) {
                k.work.speed = k.equation(s.corner_site, k.work.speed + kCornerAcceleration);
            }
            break;
        }
        case kTurnAnimation:
            if (k.animation_ended_unsampled()) {
                step = kAim;
            }
            break;
        default: {
            // The direction from the corner back to the arena's centre, for the charge.
            const float a = k.call()
                                .f12(target_x + k.object.x)
                                .f14(target_z + k.object.z)
                                .call_at(game::section00::fn::velm_atan2_deg360)
                                .f0();
            k.work.counter[kThird] = static_cast<std::int16_t>(guest_trunc_w(a));
            const float centre = k.wrap(static_cast<float>(k.work.counter[kThird].get()), 180.0f);
            k.work.counter[kThird] = static_cast<std::int16_t>(guest_trunc_w(centre));
            k.work.speed = 0.0f;
            k.work.heading = k.object.rotation_y;
            k.enter(twin_state::kCharge);
            k.work.counter[kCount] = 0;
            break;
        }
    }
    return true;
}

void lay_trail_and_move(const TwinCreatureSection& s, const EnemyKind& k) {
    const auto trail = k.work.counter[kTrail];
    trail = static_cast<std::int16_t>(trail + 1);
    if (trail >= kTrailEvery) {
        trail = 0;
        const std::uint32_t laid = k.create_group(s.trail_list, {k.object.x, kTrailHeight, k.object.z}, 0.0f);
        if (laid != 0) {
            const velm_object_work laid_work = work_of(k.mem(), laid);
            laid_work.speed = kStrideSpeed;
            laid_work.heading = k.work.heading;
        }
    }
    k.set_velocity_from_heading();
    if (k.move_blocked(kProbeMode, kProbeAhead, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
    }
}

}  // namespace twin_roam

using namespace twin_roam;

namespace game::stage_overlays {

void twin_creature_roam(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.work.first_call == 0) {
        k.work.vertical_speed = 0.0f;
        k.work.speed = 0.0f;
        k.stop();
        switch (k.work.counter[kPhaseRequest]) {
            case 1:
                k.object.state = twin_state::kArenaFlight;
                return;
            case 3:
                k.object.state = twin_state::kTrackPursuit;
                return;
            case 4:
                k.object.state = twin_state::kWeavingRun;
                return;
            default:
                break;
        }
        k.work.first_call = 1;
        for (std::uint32_t i = kStep; i <= kTrail; ++i) {
            k.work.counter[i] = 0;
        }
        k.work.value_float[kTargetX] = 0.0f;
        k.work.value_float[kTargetZ] = 0.0f;
    }
    if (k.work.counter[kCount] < kEncountersBeforeCorner) {
        stride(s, k);
    } else if (!corner_run(s, k)) {
        return;
    }
    lay_trail_and_move(s, k);
}

}  // namespace game::stage_overlays
