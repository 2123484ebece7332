// The twin creature's final cycle (state 9), which lasts until its defeat: it climbs to 400, flies
// to the middle and grows a tail of eight segments, turns to the player and dives until a wall
// stops it, spins back, sheds the tail, sways dropping pairs of objects, and starts over.
#include "game/section00/math.h"
#include "game/stage_overlays/twin_creature.h"
#include "twin_creature_steps.h"

using namespace game::stage_overlays;
using namespace game::stage_overlays::twin_steps;

namespace twin_final {

namespace fn0 = game::section00::fn;

// The creature's work here: the sub-step (+0x34), the latch or timer (+0x36), the drop counter
// (+0x38) and the direction it returns along (+0x58).
constexpr std::size_t kFinalStep = kStep;
constexpr std::size_t kLatch = kSecond;
constexpr std::size_t kDrops = kThird;
constexpr std::uint32_t kReturnDirection = 4;
enum FinalStep : std::int16_t {
    kAwaitAnimation = 0,
    kClimbTo400 = 1,
    kGrowTail = 2,
    kFacePlayer = 3,
    kDive = 4,
    kSpinBack = 5,
    kShedTail = 6,
    kSway = 7,
};

constexpr float kClimbSpeed = 20.0f;
constexpr float kUpPitch = 270.0f;
constexpr float kBrakeAbove = 300.0f;
constexpr float kTop = 400.0f;
constexpr float kToMiddleSpeed = 30.0f;
constexpr float kMiddleWithin = 900.0f;
constexpr std::uint32_t kTailLength = 8;
constexpr std::uint32_t kReleased = 5;
constexpr std::int32_t kReleaseSpread = -30;
constexpr std::int16_t kReleasedValue = 30;
constexpr std::int32_t kReleasedValues = 20;
constexpr std::uint32_t kTailSprites = 4;
constexpr std::uint32_t kTailSound = 242;
constexpr float kFaceTurn = 10.0f;
constexpr float kHighestTilt = 80.0f;
constexpr float kTiltStep = 15.0f;
constexpr float kFacingWithin = 10.0f;
constexpr float kDiveStart = 2.0f;
constexpr std::uint32_t kDiveSound = 253;
constexpr float kLowestDive = 80.0f;
constexpr float kSpinStep = 15.0f;
constexpr float kDropBelowSpeed = 60.0f;
constexpr float kStoppedDropHeight = 10.0f;
constexpr float kStoppedDropSpeed = 30.0f;
constexpr float kStoppedDropTurn = 220.0f;
constexpr float kSpinWithin = 15.0f;
constexpr std::int16_t kShedFrames = 10;
constexpr std::int16_t kSwayStep = 5;
constexpr float kSwayAngle = 45.0f;
constexpr std::int16_t kDropEvery = 3;
constexpr FramePoint kPairPoints[] = {{50.0f, -10.0f, 0.0f}, {-50.0f, -10.0f, 0.0f}};
constexpr std::int16_t kSwayEnds = 360;
constexpr std::uint32_t kProbeAround = 4;
constexpr float kProbeAhead = 4.0f;
constexpr float kWallBrake = 1.0f;
constexpr float kStopsAt = 20.0f;

void start_cycle(const EnemyKind& k) {
    if (k.work.hit_flash == 0) {
        k.work.hit_flash = 1;
    }
    k.turn_axes(k.object.address());
    k.work.speed = 0.0f;
    k.work.vertical_speed = 0.0f;
    k.work.counter[kDrops] = 0;
    k.work.counter[kLatch] = 0;
    k.work.counter[kFinalStep] = 0;
    k.work.value_float[kReturnDirection] = 0.0f;
    set_block_byte(k, k.object.address(), 0);
}

// The tail's missing segments made in their slots, five released objects about the creature, the
// charge's sprites once and the tail's sound.
void grow_tail(const TwinCreatureSection& s, const EnemyKind& k) {
    for (std::uint32_t i = 0; i < kTailLength; ++i) {
        if (child_record(k.work, i) != 0) {
            continue;
        }
        if (const std::uint32_t segment = create_child(k, i, s.creature_list, {0.0f, 0.0f, 0.0f}, 0.0f); segment != 0) {
            k.turn_axes(segment);
            velm_object_record{k.mem(), segment}.state = twin_state::kSegment;
            work_of(k.mem(), segment).counter[kCount] = static_cast<std::int16_t>(i);
        }
    }
    for (std::uint32_t n = 0; n < kReleased; ++n) {
        const float x = k.object.x + static_cast<float>(k.random_below(kReleaseSpread));
        const float y = k.object.y + static_cast<float>(k.random_below(kReleaseSpread));
        const float z = k.object.z + static_cast<float>(k.random_below(kReleaseSpread));
        if (const std::uint32_t made = k.create_group(s.debris_list, {x, y, z}, 0.0f); made != 0) {
            work_of(k.mem(), made).counter[kCount] =
                static_cast<std::int16_t>(kReleasedValue + k.random_below(kReleasedValues));
        }
    }
    for (std::uint32_t i = 0; i < kTailSprites; ++i) {
        start_script(k, k.object.address(), 2 + i, s.charge_scripts + kScriptStep * i);
    }
    for (std::uint32_t i = 0; i < kTailSprites; ++i) {
        k.call().arg(k.object.address()).arg(2 + i).arg(1u).call_at(fn0::velm_object_part_set_sprite_anim_once);
    }
    play_sound(k, kTailSound, 0);
}

bool facing_within(float d, float within) { return !(d > within && d < 360.0f - within); }

void face_player(const TwinCreatureSection& s, const EnemyKind& k) {
    const float h = k.turn_toward_player(kFaceTurn);
    k.work.heading = stored_at(k, s.final_heading_site, h);
    k.object.rotation_y = stored_at(k, s.final_yaw_site, h);
    if (k.object.rotation_x < kHighestTilt) {
        k.object.rotation_x = k.equation(s.final_tilt_site, k.wrap(k.object.rotation_x, kTiltStep));
    }
    const float d = k.wrap(k.work.heading, -k.angle_to_player());
    if (k.call().arg(k.object.address()).arg(2u).call_at(fn0::velm_object_part_sprite_anim_ended).v0() != 0) {
        k.work.counter[kLatch] = 1;
    }
    if (!facing_within(d, kFacingWithin) || k.work.counter[kLatch] != 1) {
        return;
    }
    k.work.counter[kLatch] = 0;
    k.work.vertical_speed = 0.0f;
    k.work.speed = kDiveStart;
    const float a = k.angle_to_player();
    k.work.heading = a;
    k.object.rotation_y = a;
    k.work.value_float[kReturnDirection] = k.wrap(a, 180.0f);
    play_sound(k, kDiveSound, 0);
    k.work.counter[kFinalStep] = kDive;
}

void dive(const TwinCreatureSection& s, const EnemyKind& k) {
    const float y = k.object.y;
    const float lowered =
        static_cast<float>(static_cast<double>(y) + static_cast<double>(-y) * k.constant(s.final_dive_height));
    k.object.y = k.equation(s.final_dive_height_site, lowered < kLowestDive ? kLowestDive : lowered);
    if (k.work.counter[kLatch] == 0) {
        k.work.speed = k.equation(s.final_dive_speed_site, static_cast<float>(static_cast<double>(k.work.speed) *
                                                                              k.constant(s.final_dive_speed)));
        const float x = k.object.x;
        const float z = k.object.z;
        const float r = game::section00::hardware_sqrt(k.rdram(), k.context(), x * x + z * z);
        const float pitch = k.call().f12(k.object.y - kLowestDive).f14(r).call_at(fn0::velm_atan2_deg_reverse).f0();
        k.object.rotation_x = stored_at(k, s.final_dive_tilt_site, k.wrap(0.0f, -pitch));
        return;
    }
    k.object.rotation_y = k.equation(s.final_stopped_yaw_site, k.wrap(k.object.rotation_y, kSpinStep));
    if (k.work.speed < kDropBelowSpeed) {
        if (const std::uint32_t made = k.create_group(s.trail_list, {k.object.x, kStoppedDropHeight, k.object.z}, 0.0f);
            made != 0) {
            const velm_object_work w = work_of(k.mem(), made);
            w.speed = kStoppedDropSpeed;
            w.heading = k.wrap(k.object.rotation_y, kStoppedDropTurn);
        }
    }
    if (k.work.speed <= 0.0f) {
        k.work.counter[kFinalStep] = kSpinBack;
    }
}

void sway(const TwinCreatureSection& s, const EnemyKind& k) {
    const auto t = k.work.counter[kLatch];
    t = static_cast<std::int16_t>(t + kSwayStep);
    const float a = static_cast<float>(static_cast<double>(t.get()) * k.constant(s.final_sway_factor));
    k.object.rotation_y = k.equation(
        s.final_sway_yaw_site,
        k.wrap(k.work.value_float[kReturnDirection], kSwayAngle * k.call().f12(a).call_at(fn0::velm_sinf).f0()));
    const auto drops = k.work.counter[kDrops];
    drops = static_cast<std::int16_t>(drops + 1);
    if (drops > kDropEvery) {
        drops = 0;
        const float yaw = k.object.rotation_y;
        const FramePoint at{k.object.x, k.object.y, k.object.z};
        const FramePoint first = k.point_in_frame(yaw, at, kPairPoints[0]);
        const FramePoint second = k.point_in_frame(yaw, at, kPairPoints[1]);
        k.create_group(s.final_pair_list, first, yaw);
        k.create_group(s.final_pair_list, second, yaw);
    }
    if (t >= kSwayEnds) {
        k.work.first_call = 0;
    }
}

// The dive's wall: once the way ahead is blocked the latch is set and the speed falls by 1 a step
// (to 0 from 20), probed again each time, until the way is free. A way still blocked at speed 0
// ends the braking there: no further step could change anything, and the probe would hold the
// game in the loop for ever.
void brake_at_wall(const EnemyKind& k) {
    if (!k.move_blocked(kProbeAround, k.work.speed * kProbeAhead, {0.0f, 0.0f, 0.0f})) {
        return;
    }
    k.work.counter[kLatch] = 1;
    bool blocked = true;
    while (blocked) {
        float speed = k.work.speed - kWallBrake;
        if (speed <= kStopsAt) {
            speed = 0.0f;
        }
        k.work.speed = speed;
        k.set_velocity_from_heading();
        blocked = k.move_blocked(kProbeAround, speed * kProbeAhead, {0.0f, 0.0f, 0.0f});
        if (speed == 0.0f) {
            break;
        }
    }
}

}  // namespace twin_final

using namespace twin_final;

namespace game::stage_overlays {

void twin_creature_final_cycle(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        start_cycle(k);
    }
    const auto step = k.work.counter[kFinalStep];
    const auto next = [&] { step = static_cast<std::int16_t>(step + 1); };
    if (jump_table_has_case(k.mem(), s.final_steps, step)) {
        switch (step) {
            case kAwaitAnimation:
                if (k.animation_ended()) {
                    k.work.vertical_speed = kClimbSpeed;
                    k.work.pitch = kUpPitch;
                    next();
                }
                break;
            case kClimbTo400:
                if (k.object.y > kBrakeAbove) {
                    k.work.vertical_speed =
                        k.equation(s.final_climb_site, static_cast<float>(static_cast<double>(k.work.vertical_speed) -
                                                                          k.constant(s.final_climb_brake)));
                }
                if (k.object.y >= kTop) {
                    k.object.y = kTop;
                    k.work.vertical_speed = 0.0f;
                    k.work.heading = k.call().f12(-k.object.x).f14(-k.object.z).call_at(fn0::velm_atan2_deg360).f0();
                    next();
                }
                break;
            case kGrowTail: {
                k.work.speed = kToMiddleSpeed;
                const float x = k.object.x;
                const float z = k.object.z;
                if (x * x + z * z > kMiddleWithin) {
                    break;
                }
                k.object.x = 0.0f;
                k.object.z = 0.0f;
                k.work.speed = 0.0f;
                k.work.heading = k.object.rotation_y;
                grow_tail(s, k);
                next();
                break;
            }
            case kFacePlayer:
                face_player(s, k);
                break;
            case kDive:
                dive(s, k);
                break;
            case kSpinBack: {
                k.object.rotation_y = k.equation(s.final_spin_yaw_site, k.wrap(k.object.rotation_y, kSpinStep));
                const float back = k.work.value_float[kReturnDirection];
                if (!facing_within(k.wrap(back, -k.object.rotation_y), kSpinWithin)) {
                    break;
                }
                k.object.rotation_y = back;
                k.work.counter[kLatch] = 0;
                next();
                break;
            }
            case kShedTail: {
                const auto frames = k.work.counter[kLatch];
                frames = static_cast<std::int16_t>(frames + 1);
                if (frames < kShedFrames) {
                    break;
                }
                frames = 0;
                for (std::uint32_t i = 0; i < kTailLength; ++i) {
                    if (child_record(k.work, i) != 0) {
                        detach(k, i);
                    }
                }
                for (std::uint32_t i = 0; i < kTailSprites; ++i) {
                    start_script(k, k.object.address(), 2 + i, s.slowing_scripts + kScriptStep * i);
                    k.call()
                        .arg(k.object.address())
                        .arg(2 + i)
                        .arg(1u)
                        .call_at(fn0::velm_object_part_set_sprite_anim_once);
                }
                next();
                break;
            }
            case kSway:
                sway(s, k);
                break;
            default:
                break;
        }
    }
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    if (step == kDive) {
        brake_at_wall(k);
    }
}

}  // namespace game::stage_overlays
