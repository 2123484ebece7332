// The twin creature's weaving run (state 8), once companion 0 has fallen: it lets companion 0 go,
// rises and drops to the ground while companion 1 takes its solo role, lands at 80, and then
// weaves across the arena, slowing to a stop after each wall; after the fourth stop it runs to the
// middle, places two children there and spins five bouts, each sending out a pair, lets the
// middle go, faces the player and weaves again.
#include "game/section03/object_update.h"
#include "game/stage_overlays/twin_creature.h"
#include "runtime/guest_arith.h"
#include "twin_creature_steps.h"
#include "twin_landing.h"

#include <cmath>

using namespace game::stage_overlays;
using namespace game::stage_overlays::twin_steps;

namespace twin_weave {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

// The creature's work here: the sub-step (+0x34), the phase or timer (+0x36), the bounce flag or
// bout count (+0x38), the stop count or bout length (+0x3A); the shake's base (+0x58), the base
// heading (+0x5C) and the spin rate (+0x60).
constexpr std::size_t kWeaveStep = kStep;
constexpr std::size_t kPhase = kSecond;
constexpr std::size_t kBounced = kThird;
constexpr std::size_t kStops = kDirection;
constexpr std::size_t kBoutTimer = kPhase;
constexpr std::size_t kBouts = kBounced;
constexpr std::size_t kBoutLength = kStops;
constexpr std::uint32_t kWeaveShakeBase = 4;
constexpr std::uint32_t kWeaveBaseHeading = 5;
constexpr std::uint32_t kSpinRate = 6;
enum WeaveStep : std::int16_t {
    kRise = 0,
    kHover = 1,
    kWeaveDrop = 2,
    kWeaveShake = 3,
    kWeaveLand = 4,
    kWeaving = 5,
    kToMiddle = 6,
    kSpinBouts = 7,
    kFacePlayerAgain = 8,
};

constexpr std::uint32_t kFallenCompanion = 0;
constexpr std::uint32_t kSurvivor = 1;
constexpr std::uint32_t kWeaveBelowSlot = 5;
constexpr std::uint32_t kPairSlots = 10;
constexpr std::uint32_t kMiddleSlots = 12;
constexpr std::int32_t kSoloRole = 4;
constexpr std::int16_t kRiseAnimation = 14;
constexpr std::int16_t kHoverAnimation = 15;
constexpr std::int16_t kWeaveBelowAnimation = 3;
constexpr float kRiseSpeed = 15.0f;
constexpr float kFarFromMiddle = 600.0f;
constexpr float kRiseClimb = 5.0f;
constexpr float kUp = 270.0f;
constexpr float kDown = 90.0f;
constexpr std::uint32_t kWeaveDropSound = 273;
constexpr float kWeaveDropFrame = 30.0f;
constexpr float kDropFall = 18.9f;
constexpr std::int16_t kWeaveShakeFrames = 10;
constexpr float kWeaveFall = 10.0f;
constexpr float kWeaveLandingHeight = 80.0f;
constexpr float kPhaseStep = 30.0f;
constexpr float kTurnToMiddle = 15.0f;
constexpr float kTurnToPlayer = 15.0f;
constexpr float kSlowing = 1.0f;
constexpr std::int16_t kLastStop = 3;
constexpr std::int16_t kCalmFrames = 10;
constexpr std::int32_t kBoutLengths = 70;
constexpr std::int16_t kShortestBout = 30;
constexpr float kSpinTarget = 15.0f;
constexpr std::int16_t kBoutsToSpin = 5;
constexpr float kFacingPlayer = 10.0f;
constexpr float kSpinFacing = 20.0f;
constexpr std::uint32_t kWallMode = 4;
constexpr float kWallAhead = 100.0f;
constexpr float kBounceSpeed = 15.0f;

float to_middle(const EnemyKind& k) {
    return k.call().f12(-k.object.x).f14(-k.object.z).call_at(fn0::velm_atan2_deg360).f0();
}

// A child sent to `state`, its set-up to run again.
void restart_child(const EnemyKind& k, std::uint32_t child, std::int32_t state) {
    work_of(k.mem(), child).first_call = 0;
    velm_object_record{k.mem(), child}.state = state;
}

// A pair of children made at the creature on the ground: sides +1 and -1, with `animation` where
// the pair has one (-1: none written).
void make_pair(const EnemyKind& k, std::uint32_t first_slot, std::uint32_t list, std::int16_t animation) {
    for (std::uint32_t i = 0; i < 2; ++i) {
        const std::uint32_t made = create_child(k, first_slot + i, list, {k.object.x, 0.0f, k.object.z}, 0.0f);
        if (made == 0) {
            continue;
        }
        const velm_object_work w = work_of(k.mem(), made);
        if (animation != kNoRequest) {
            w.counter[kAnimationRequest] = animation;
        }
        w.counter[kCount] = static_cast<std::int16_t>(i == 0 ? 1 : -1);
    }
}

void weave(const TwinCreatureSection& s, const EnemyKind& k) {
    if (k.work.speed < s.weave_speed_limit) {
        k.work.speed = k.equation(s.weave_speed_site, k.work.speed + s.weave_speed_step);
    }
    const auto phase = k.work.counter[kPhase];
    phase = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(phase.get()), kPhaseStep)));
    const float a = static_cast<float>(static_cast<double>(phase.get()) * k.constant(s.weave_factor));
    const float swing = s.weave_amplitude * k.call().f12(a).call_at(fn0::velm_sinf).f0();
    const float h = k.wrap(k.work.value_float[kWeaveBaseHeading], swing);
    k.work.heading = stored_at(k, s.weave_heading_site, h);
    k.object.rotation_y = stored_at(k, s.weave_yaw_site, h);
    const float kept = h == 360.0f ? 0.0f : h;
    k.object.rotation_y = k.equation(s.weave_yaw_360_site, kept);
    k.work.heading = k.equation(s.weave_heading_360_site, kept);
}

// After a wall: the body turns (toward the middle before the fourth stop's run, else toward the
// player) while the run slows by 1 a frame; stopped, it weaves again from its facing, or after the
// fourth stop runs to the middle.
bool slow_down(const TwinCreatureSection& s, const EnemyKind& k) {
    const auto stops = k.work.counter[kStops];
    const float yaw = k.object.rotation_y;
    if (stops == kLastStop) {
        const float a = to_middle(k);
        const float d = k.wrap(a, -yaw);
        float turned = a;
        if (d > 180.0f && d < 360.0f - kTurnToMiddle) {
            turned = k.wrap(yaw, -kTurnToMiddle);
        } else if (d > kTurnToMiddle && d <= 180.0f) {
            turned = k.wrap(yaw, kTurnToMiddle);
        }
        k.object.rotation_y = stored_at(k, s.weave_middle_yaw_site, turned);
    } else {
        k.work.heading = yaw;
        const float h = k.turn_toward_player(kTurnToPlayer);
        k.work.heading = stored_at(k, s.weave_player_heading_site, h);
        k.object.rotation_y = stored_at(k, s.weave_player_yaw_site, h);
        k.work.heading = k.work.value_float[kWeaveBaseHeading];
    }
    k.work.speed = k.equation(s.weave_slow_site, k.work.speed - kSlowing);
    if (k.work.speed > 0.0f) {
        return false;
    }
    k.work.speed = s.speed_after_stop;
    k.work.counter[kPhase] = 0;
    k.work.counter[kBounced] = 0;
    k.work.value_float[kWeaveBaseHeading] = k.object.rotation_y;
    k.work.heading = k.object.rotation_y;
    if (stops < kLastStop) {
        stops = static_cast<std::int16_t>(stops + 1);
        return false;
    }
    stops = 0;
    k.work.speed = s.middle_speed;
    k.work.heading = to_middle(k);
    return true;
}

// The spin bouts; true once the fifth or later has ended.
bool spin(const TwinCreatureSection& s, const EnemyKind& k) {
    const auto timer = k.work.counter[kBoutTimer];
    const auto bouts = k.work.counter[kBouts];
    const auto length = k.work.counter[kBoutLength];
    const GuestField<float> rate = k.work.value_float[kSpinRate];
    timer = static_cast<std::int16_t>(timer + 1);
    const std::int16_t t = timer;
    bool over = false;
    if (t < kCalmFrames) {
        rate = k.equation(s.spin_rate_site, static_cast<float>(static_cast<double>(rate) +
                                                               static_cast<double>(-rate) * k.constant(s.spin_decay)));
    } else if (t == kCalmFrames) {
        bouts = static_cast<std::int16_t>(bouts + 1);
        length = static_cast<std::int16_t>(k.random_below(kBoutLengths) + kShortestBout);
        make_pair(k, kPairSlots, s.pursuit_pair_list, 1);
    } else if (t < length) {
        const double target = (bouts & 1) != 0 ? kSpinTarget : -kSpinTarget;
        rate = k.equation(s.spin_rate_site,
                          static_cast<float>(static_cast<double>(rate) +
                                             (target - static_cast<double>(rate)) * k.constant(s.spin_approach)));
    } else {
        for (std::uint32_t i = 0; i < 2; ++i) {
            const std::uint32_t child = child_record(k.work, kPairSlots + i);
            if (child == 0) {
                continue;
            }
            const std::int32_t state = velm_object_record{k.mem(), child}.state;
            if (state == kStateFirst) {
                restart_child(k, child, twin_state::kRoam);
            } else if (state == kStateDefeated) {
                detach(k, kPairSlots + i);
                timer = 0;
            }
        }
        if (timer == 0 && bouts >= kBoutsToSpin) {
            for (std::uint32_t i = 0; i < 2; ++i) {
                if (child_record(k.work, kMiddleSlots + i) != 0) {
                    detach(k, kMiddleSlots + i);
                }
            }
            k.work.heading = k.object.rotation_y;
            over = true;
        }
    }
    if (s.spin_damp != 0) {
        const GuestMemory m = k.mem();
        const float a = k.call()
                            .f12(m.f32(game::section03::kPlayerCopyX))
                            .f14(m.f32(game::section03::kPlayerCopyZ))
                            .call_at(fn0::velm_atan2_deg360)
                            .f0();
        if (k.call()
                .f12(k.object.rotation_y)
                .f14(a)
                .arg_float_bits(kSpinFacing)
                .call_at(fn3::velm_angle_turn_direction)
                .s_v0() == 0) {
            rate =
                k.equation(s.spin_damp_site, static_cast<float>(static_cast<double>(rate) * k.constant(s.spin_damp)));
        }
    }
    k.object.rotation_y = k.equation(s.spin_yaw_site, k.wrap(k.object.rotation_y, rate));
    return over;
}

bool face_player_again(const TwinCreatureSection& s, const EnemyKind& k) {
    const float h = k.turn_toward_player(kTurnToPlayer);
    k.work.heading = stored_at(k, s.face_heading_site, h);
    k.object.rotation_y = stored_at(k, s.face_yaw_site, h);
    const float d = k.wrap(k.work.heading, -k.angle_to_player());
    if (d > kFacingPlayer && d < 360.0f - kFacingPlayer) {
        return false;
    }
    k.work.speed = kRiseSpeed;
    const float a = k.angle_to_player();
    k.work.value_float[kWeaveBaseHeading] = a;
    k.object.rotation_y = a;
    k.work.heading = a;
    k.work.counter[kStops] = 0;
    k.work.counter[kBounced] = 0;
    k.work.counter[kPhase] = 0;
    return true;
}

}  // namespace twin_weave

using namespace twin_weave;

namespace game::stage_overlays {

void twin_creature_weaving_run(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const auto step = k.work.counter[kWeaveStep];
    const auto request = k.work.counter[kAnimationRequest];
    if (k.first_run()) {
        request = 0;
        k.work.speed = 0.0f;
        k.work.vertical_speed = 0.0f;
        k.work.counter[kStops] = 0;
        k.work.counter[kBounced] = 0;
        k.work.counter[kPhase] = 0;
        step = 0;
        k.work.value_float[kSpinRate] = 0.0f;
        k.work.value_float[kWeaveBaseHeading] = 0.0f;
        k.work.value_float[kWeaveShakeBase] = 0.0f;
        if (const std::uint32_t fallen = child_record(k.work, kFallenCompanion); fallen != 0) {
            restart_child(k, fallen, kStateDefeated);
            detach(k, kFallenCompanion);
        }
    }
    const auto next = [&] { step = static_cast<std::int16_t>(step + 1); };
    if (jump_table_has_case(k.mem(), s.weave_steps, step)) {
        switch (step) {
            case kRise:
                if (k.animation_ended() && request == kNoRequest) {
                    request = kRiseAnimation;
                    k.work.speed = kRiseSpeed;
                    const bool far =
                        std::fabs(k.object.x.get()) >= kFarFromMiddle || std::fabs(k.object.z.get()) >= kFarFromMiddle;
                    k.work.heading = far ? to_middle(k) : k.object.rotation_y.get();
                    k.work.vertical_speed = kRiseClimb;
                    k.work.pitch = kUp;
                    if (const std::uint32_t survivor = child_record(k.work, kSurvivor); survivor != 0) {
                        restart_child(k, survivor, kSoloRole);
                    }
                    play_sound(k, kWeaveDropSound, 0);
                    next();
                }
                break;
            case kHover:
                if (k.animation_ended_unsampled() && request == kNoRequest) {
                    k.work.speed = 0.0f;
                    k.work.vertical_speed = 0.0f;
                    request = kHoverAnimation;
                    if (child_record(k.work, kWeaveBelowSlot) == 0) {
                        if (const std::uint32_t below = create_child(
                                k, kWeaveBelowSlot, s.below_list, {k.object.x, 0.0f, k.object.z}, k.object.rotation_y);
                            below != 0) {
                            work_of(k.mem(), below).counter[kAnimationRequest] = kWeaveBelowAnimation;
                        }
                    }
                    next();
                }
                break;
            case kWeaveDrop:
                if (k.frame_reached(kWeaveDropFrame, frame_site(s.number, s.weave_drop_frame_test))) {
                    k.work.vertical_speed = kDropFall;
                    k.work.pitch = kDown;
                }
                if (k.animation_ended_unsampled()) {
                    k.work.counter[kPhase] = kWeaveShakeFrames;
                    k.work.value_float[kWeaveShakeBase] = k.object.y;
                    play_sound(k, kWeaveDropSound, 0);
                    next();
                }
                break;
            case kWeaveShake:
                k.work.vertical_speed = 0.0f;
                if (twin_landing::shake_down(k, kPhase, kWeaveShakeBase, s.weave_shake_site)) {
                    k.work.vertical_speed = kWeaveFall;
                    k.work.pitch = kDown;
                    next();
                }
                break;
            case kWeaveLand:
                if (k.probe_floor(-kWeaveLandingHeight).result != 0) {
                    twin_landing::touch_down(k, kSurvivor);
                    k.work.speed = kRiseSpeed;
                    k.work.value_float[kWeaveBaseHeading] = k.object.rotation_y;
                    k.work.heading = k.object.rotation_y;
                    next();
                }
                break;
            case kWeaving:
                if (k.work.counter[kBounced] == 0) {
                    weave(s, k);
                } else if (slow_down(s, k)) {
                    next();
                }
                break;
            case kToMiddle: {
                const float x = k.object.x;
                const float z = k.object.z;
                const float speed = k.work.speed;
                if (x * x + z * z <= speed * speed) {
                    k.object.x = 0.0f;
                    k.object.z = 0.0f;
                    make_pair(k, kMiddleSlots, s.middle_list, kNoRequest);
                    k.work.speed = 0.0f;
                    k.work.counter[kBoutTimer] = 0;
                    next();
                }
                break;
            }
            case kSpinBouts:
                if (spin(s, k)) {
                    next();
                }
                break;
            case kFacePlayerAgain:
                if (face_player_again(s, k)) {
                    step = kWeaving;
                }
                break;
            default:
                break;
        }
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    if (k.move_blocked(kWallMode, kWallAhead, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
        k.work.value_float[kWeaveBaseHeading] = k.work.heading;
        k.work.counter[kBounced] = 1;
        k.work.speed = kBounceSpeed;
    }
}

}  // namespace game::stage_overlays
