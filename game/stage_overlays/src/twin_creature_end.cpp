// How the twin creature and its companions end: the creature's tremble (state 10), which hands its
// children over and leads into its final cycle or, with game-state byte 15 clear and a companion
// still attached, straight into its defeat (state 11), where it drifts to the middle smoking and
// is destroyed; and the companions shot down (state 10) or smoldering on the creature (state 11).
#include "game/section03/camera_services.h"
#include "game/section03/effect_creators.h"
#include "game/section03/player_parts.h"
#include "game/stage_overlays/twin_creature.h"
#include "twin_creature_steps.h"

#include <cmath>

using namespace game::stage_overlays;
using namespace game::stage_overlays::twin_steps;

namespace twin_end {

namespace fn3 = game::section03::fn;

// The creature's work in these states: the frame count, the smoke's timer, the saved position
// (+0x58, +0x5C, +0x60; the defeat's base height is its first) and the early-defeat mark (+0x78).
constexpr std::size_t kStateFrames = kStep;
constexpr std::size_t kSmokeTimer = kSecond;
constexpr std::uint32_t kSaved = 4;
constexpr std::uint32_t kEarlyDefeatMark = 12;
// A companion's: its sub-state while shot down, the smoke's timer there (its smoldering smoke
// counts in the sub-state's field), the sinking height (+0x58).
constexpr std::size_t kFallSubState = kStep;
constexpr std::size_t kShotDownSmoke = kSecond;
constexpr std::uint32_t kCompanionSinkHeight = 4;

constexpr std::uint32_t kCompanionChildren = 2;
constexpr std::uint32_t kLastChild = 14;
constexpr std::uint32_t kLastSegmentSlot = 7;
constexpr std::int32_t kCompanionSmolder = 11;
constexpr std::int32_t kCompanionVanish = 12;

// The smoke every fifth frame: a rising puff and an effect about the object.
constexpr std::int16_t kSmokeEvery = 4;
constexpr std::int32_t kSmokeSpread = -100;
constexpr std::int32_t kSmokeHeightSpread = -50;
constexpr std::int32_t kSmokeScaleDraw = 15;
constexpr double kSmokeScaleBase = 10.0;
constexpr float kPuffAbove = 50.0f;
constexpr float kPuffClimb = 2.0f;
constexpr float kPuffPitch = 270.0f;
constexpr std::uint32_t kSmokeSound = 210;

// The tremble: 4 units about the entry, 50 frames, then the final cycle with at least 3 hit points
// and the companions let go with their animation requests.
constexpr float kTremble = 4.0f;
constexpr std::int16_t kTrembleFrames = 49;
constexpr std::int16_t kFinalCycleHitPoints = 3;
constexpr std::int16_t kLetGoAnimations[] = {18, 16};

// The defeat: toward the middle at 15, sinking to 100 by 5 and tilting to 5 by 5 for 34 frames;
// the burst at frame 35, sound 253 at 55, the shake and sound 234 at 98, then gone.
constexpr float kDefeatSpeed = 15.0f;
constexpr float kDefeatShake = 4.0f;
constexpr std::int16_t kSinkingFrames = 35;
constexpr float kLowestBase = 100.0f;
constexpr float kSinkStep = 5.0f;
constexpr float kLeastTilt = 5.0f;
constexpr float kTiltStep = -5.0f;
constexpr std::int16_t kBurstFrame = 35;
constexpr std::int16_t kCrySoundFrame = 55;
constexpr std::uint32_t kCrySound = 253;
constexpr std::int16_t kLastFrame = 98;
constexpr std::uint32_t kShakeMode = 0;
constexpr std::uint32_t kDefeatShakeFrames = 50;
constexpr float kShakeMagnitude = 40.0f;
constexpr std::uint32_t kEndSound = 234;
constexpr std::int16_t kFinalBurstVariant = 0;
constexpr std::int16_t kCompanionBurst = 1;

// A companion sinks 5 a frame, shaken 5 about its height, and bursts on the ground at 30.
constexpr float kCompanionSink = 5.0f;
constexpr float kCompanionShake = 5.0f;
constexpr float kBurstHeight = 30.0f;
constexpr std::uint32_t kFallAnimation = 0;
constexpr std::uint32_t kSecondFallAnimation = 14;

bool byte_15_clear(const EnemyKind& k) { return k.call().call_at(fn3::velm_game_byte_15_get).v0() == 0; }

float random_offset(const EnemyKind& k, std::int32_t n) { return static_cast<float>(k.random_below(n)); }

// Every fifth frame of `timer`: a puff rising from 50 above a point about the object, then an
// effect about it sized by `factor`; the draws are made in this order.
void smoke(const TwinCreatureSection& s, const EnemyKind& k, GuestField<std::int16_t> timer, std::uint32_t factor) {
    timer = static_cast<std::int16_t>(timer + 1);
    if (timer <= kSmokeEvery) {
        return;
    }
    timer = 0;
    const float px = k.object.x + random_offset(k, kSmokeSpread);
    const float pz = k.object.z + random_offset(k, kSmokeSpread);
    if (const std::uint32_t puff = k.create_group(s.smoke_list, {px, k.object.y + kPuffAbove, pz}, 0.0f); puff != 0) {
        const velm_object_work w = work_of(k.mem(), puff);
        w.vertical_speed = kPuffClimb;
        w.pitch = kPuffPitch;
    }
    const float ex = k.object.x + random_offset(k, kSmokeSpread);
    const float ey = k.object.y + random_offset(k, kSmokeHeightSpread);
    const float ez = k.object.z + random_offset(k, kSmokeSpread);
    const double size = kSmokeScaleBase + static_cast<double>(k.random_below(kSmokeScaleDraw));
    k.call()
        .f12(ex)
        .f14(ey)
        .arg_float_bits(ez)
        .arg_float_bits(static_cast<float>(size * k.constant(factor)))
        .arg(kSmokeSound)
        .call_at(fn3::velm_effect_spawn);
}

// A burst of `variant` made at `at`; the variant is the animation it plays.
void burst(const TwinCreatureSection& s, const EnemyKind& k, FramePoint at, std::int16_t variant) {
    if (const std::uint32_t made = k.create_group(s.burst_list, at, 0.0f); made != 0) {
        work_of(k.mem(), made).counter[kAnimationRequest] = variant;
    }
}

// Child `slot` let go (its record still there).
void let_go(const EnemyKind& k, std::uint32_t slot) {
    if (child_record(k.work, slot) != 0) {
        detach(k, slot);
    }
}

// Every child in `first` to `last` sent to its state 10 and let go.
void end_children(const EnemyKind& k, std::uint32_t first, std::uint32_t last) {
    for (std::uint32_t i = first; i <= last; ++i) {
        if (const std::uint32_t child = child_record(k.work, i); child != 0) {
            velm_object_record{k.mem(), child}.state = kStateDefeated;
            detach(k, i);
        }
    }
}

// The tremble's first frame; false when a companion still attached takes the creature straight to
// its defeat.
bool start_tremble(const TwinCreatureSection& s, const EnemyKind& k) {
    k.work.counter[kStateFrames] = 0;
    k.stop();
    for (std::uint32_t axis = 0; axis < 3; ++axis) {
        k.work.value_float[kSaved + axis] = k.object.world_position(axis);
    }
    end_children(k, kCompanionChildren, kLastChild);
    for (std::uint32_t i = 0; i < kCompanionChildren; ++i) {
        const std::uint32_t companion = child_record(k.work, i);
        if (companion == 0) {
            continue;
        }
        work_of(k.mem(), companion).first_call = 0;
        if (byte_15_clear(k)) {
            velm_object_record{k.mem(), companion}.state = kCompanionVanish;
            k.object.state = twin_state::kDefeat;
            if (s.tremble_clears_flash) {
                k.work.hit_flash = 0;
            }
            k.work.first_call = 0;
            return false;
        }
        velm_object_record{k.mem(), companion}.state = kCompanionSmolder;
    }
    return true;
}

void start_defeat(const EnemyKind& k) {
    k.work.counter[kSmokeTimer] = 0;
    k.work.counter[kStateFrames] = 0;
    k.work.heading = k.call().f12(-k.object.x).f14(-k.object.z).call_at(game::section00::fn::velm_atan2_deg360).f0();
    k.work.speed = kDefeatSpeed;
    k.work.hit_points = 0;
    k.work.value_float[kSaved] = k.object.y;
    k.call().call_at(fn3::velm_player_contact_clear_flash);
    if (k.work.value_float[kEarlyDefeatMark] == 1.0f) {
        for (std::uint32_t i = 0; i < kCompanionChildren; ++i) {
            if (const std::uint32_t companion = child_record(k.work, i); companion != 0) {
                const velm_object_work w = work_of(k.mem(), companion);
                w.first_call = 0;
                w.hit_flash = 0;
                velm_object_record{k.mem(), companion}.state = kStateDefeated;
                detach(k, i);
            }
        }
        end_children(k, kCompanionChildren, kLastChild);
    } else if (k.call().call_at(fn3::velm_game_byte_15_get).v0() == 1) {
        for (std::uint32_t i = 0; i <= kLastSegmentSlot; ++i) {
            let_go(k, i);
        }
    }
}

}  // namespace twin_end

using namespace twin_end;

namespace game::stage_overlays {

void twin_creature_tremble(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run() && !start_tremble(s, k)) {
        return;
    }
    const auto frames = k.work.counter[kStateFrames];
    frames = static_cast<std::int16_t>(frames + 1);
    const bool even = (frames & 1) == 0;
    const float shake = even ? kTremble : -kTremble;
    k.object.y = stored_at(k, even ? s.tremble_up_site : s.tremble_down_site, k.work.value_float[kSaved + 1] + shake);
    if (k.random_below(2) == 0) {
        k.object.z = k.work.value_float[kSaved + 2] + shake;
    } else {
        k.object.x = k.work.value_float[kSaved] + shake;
    }
    if (frames <= kTrembleFrames) {
        return;
    }
    k.enter(twin_state::kFinalCycle);
    if (k.work.hit_points < kFinalCycleHitPoints) {
        k.work.hit_points = kFinalCycleHitPoints;
    }
    for (std::uint32_t i = 0; i < kCompanionChildren; ++i) {
        if (child_record(k.work, i) != 0) {
            detach(k, i);
            k.work.counter[kAnimationRequest] = kLetGoAnimations[i];
        }
    }
}

void twin_creature_defeat(const TwinCreatureSection& s, std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        start_defeat(k);
    }
    smoke(s, k, k.work.counter[kSmokeTimer], s.defeat_factor);
    const auto frames = k.work.counter[kStateFrames];
    frames = static_cast<std::int16_t>(frames + 1);
    const std::int16_t t = frames;
    const GuestField<float> base = k.work.value_float[kSaved];
    k.object.y = k.equation(s.defeat_height_site, (t & 1) == 0 ? base + kDefeatShake : base - kDefeatShake);
    k.set_velocity_from_heading();
    if (t < kSinkingFrames) {
        if (base > kLowestBase) {
            base = k.equation(s.defeat_base_site, base - kSinkStep);
        }
        const float speed = k.work.speed;
        if (std::fabs(k.object.x.get()) <= speed && std::fabs(k.object.z.get()) <= speed) {
            k.work.speed = 0.0f;
        }
        if (k.object.rotation_x > kLeastTilt) {
            k.object.rotation_x = k.equation(s.defeat_tilt_site, k.wrap(k.object.rotation_x, kTiltStep));
        }
    }
    if (t == kBurstFrame) {
        k.work.speed = 0.0f;
        burst(s, k, {k.object.x, k.object.y, k.object.z}, kFinalBurstVariant);
    }
    if (t == kCrySoundFrame) {
        play_sound(k, kCrySound, 0);
    }
    if (t >= kLastFrame) {
        k.call()
            .arg(kShakeMode)
            .arg(kDefeatShakeFrames)
            .arg_float_bits(kShakeMagnitude)
            .call_at(fn3::velm_camera_shake_start);
        play_sound(k, kEndSound, 0);
        if (byte_15_clear(k)) {
            let_go(k, 0);
            let_go(k, 1);
        }
        k.destroy();
    }
}

void twin_companion_shot_down(const TwinCreatureSection& s, std::uint32_t companion, std::uint8_t* rdram,
                              guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const TwinCompanion& c = s.companions[companion];
    const auto sub_state = k.work.counter[kFallSubState];
    const GuestField<float> height = k.work.value_float[kCompanionSinkHeight];
    if (k.first_run()) {
        k.work.counter[kShotDownSmoke] = 0;
        sub_state = 0;
        height = k.object.y;
        set_animation(k, k.object.address(), kFallAnimation);
    }
    smoke(s, k, k.work.counter[kShotDownSmoke], c.shot_down_factor);
    const std::int16_t sinks_from = c.sinks_after_second_animation ? 2 : 1;
    if (sub_state < sinks_from) {
        if (k.animation_ended()) {
            if (sub_state == 0) {
                set_animation(k, k.object.address(), kSecondFallAnimation);
            }
            sub_state = static_cast<std::int16_t>(sub_state + 1);
        }
        hold(k, k.object.address());
        return;
    }
    height = k.equation(c.sink_site, height - kCompanionSink);
    const bool even = (k.work.counter[kShotDownSmoke] & 1) == 0;
    k.object.y = k.equation(c.sink_shake_site, even ? height + kCompanionShake : height - kCompanionShake);
    if (height <= kBurstHeight) {
        burst(s, k, {k.object.x, 0.0f, k.object.z}, kCompanionBurst);
        k.destroy();
    }
}

void twin_companion_smolder(const TwinCreatureSection& s, std::uint32_t companion, std::uint8_t* rdram,
                            guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const TwinCompanion& c = s.companions[companion];
    if (k.first_run()) {
        k.work.counter[kFallSubState] = 0;
    }
    smoke(s, k, k.work.counter[kFallSubState], c.smolder_factor);
    if (k.work.parent == game::section03::kNoSlot) {
        burst(s, k, {k.object.x, k.object.y, k.object.z}, kCompanionBurst);
        k.destroy();
        return;
    }
    if (const std::uint32_t parent = pool_record(k.work.parent); parent != 0) {
        const velm_object_record p{k.mem(), parent};
        k.object.x = p.x;
        k.object.y = p.y;
        k.object.z = p.z;
        k.object.rotation_y = p.rotation_y;
    }
}

}  // namespace game::stage_overlays
