// Section 17's leaping swimmer, kind 300, and its effects, kinds 303 and 304.
#include "game/section17/leaping_swimmer.h"

#include "game/section17/addresses.h"
#include "game/section17/hook_sites.h"
#include "game/section17/swimmer_trail.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"

#include <cstdint>

using namespace game::section17;
using game::stage_overlays::FramePoint;
using game::stage_overlays::kStateDefeated;
using game::stage_overlays::kStateFirst;
using game::stage_overlays::StageObject;

namespace leaping_swimmer {

constexpr std::int16_t kTrailEntries = 40;
constexpr TrailSites kTrailSites{site::kLeaperTrailXSite, site::kLeaperTrailYSite, site::kLeaperTrailZSite,
                                 site::kLeaperTrailYawSite, site::kLeaperTrailPitchSite};
constexpr float kNoticeRadius = 700.0f;
constexpr float kWaitDepth = 450.0f;
constexpr float kStartDepth = 200.0f;
constexpr float kLeapSpeed = 50.0f;
constexpr float kRisingPitch = 270.0f;
constexpr float kSlowPitchStep = 7.0f;
constexpr float kFastPitchStep = 15.0f;
constexpr std::int16_t kShortRise = 5;
constexpr std::int16_t kLongRise = 10;
constexpr std::int16_t kWarningLead = 10;
constexpr float kSurfaceProbe = 450.0f;
constexpr float kSplashProbe = -350.0f;
constexpr float kWarningDepth = 70.0f;
constexpr float kSecondSplashFrame = 36.0f;
constexpr std::uint32_t kSecondSplashTest = 0x8023E500;

// Work halfwords of state 2 (counter n is +0x34 + 2n) and its floats (value n is +0x48 + 4n).
constexpr std::uint32_t kPhase = 0;
constexpr std::uint32_t kCalls = 1;
constexpr std::uint32_t kWait = 2;
constexpr std::uint32_t kDiveSplashed = 3;
constexpr std::uint32_t kRiseCalls = 5;
constexpr std::uint32_t kRadius = 4;
constexpr std::uint32_t kOffsetX = 5;
constexpr std::uint32_t kOffsetZ = 6;
enum Phase : std::int16_t { kWaiting = 0, kInTheAir = 1, kSettling = 2 };
// An effect object's +0x44: 1 makes a splash make one more.
constexpr std::uint32_t kSplashesAgain = 8;

// The group of `list` at the object's place with rotation 0.
std::uint32_t create_here(const StageObject& k, std::uint32_t list) {
    return k.create_group(list, {k.object.x, k.object.y, k.object.z}, 0.0f);
}

void splash(const StageObject& k) {
    const std::uint32_t created = create_here(k, kSplashList);
    if (created != 0) {
        game::section03::velm_object_work{k.mem(), game::section00::velm_object_record{k.mem(), created}.work}
            .counter[kSplashesAgain] = 1;
    }
}

// The leap's set-up: a point on the circle about the home, facing back toward it.
void set_up_leap(const StageObject& k) {
    const auto& v = k.work.value_float;
    k.work.heading = static_cast<float>(k.random_below(360));
    v[kRadius] = static_cast<float>(100 * (k.random_below(4) + 4));
    const float angle = static_cast<float>(static_cast<double>(k.work.heading) * k.constant(kLeapAngleFactor));
    v[kOffsetX] = v[kRadius] * k.sin(angle);
    v[kOffsetZ] = v[kRadius] * k.cos(angle);
    k.object.x = static_cast<float>(k.work.home_x) + v[kOffsetX];
    k.object.z = static_cast<float>(k.work.home_z) + v[kOffsetZ];
    k.work.heading = k.wrap(k.work.heading, static_cast<float>(k.random_below(-30) + 180));
    k.work.counter[kDiveSplashed] = 0;
    k.work.counter[kCalls] = 0;
    k.work.counter[kPhase] = kWaiting;
    k.work.counter[kWait] = static_cast<std::int16_t>(10 * (k.random_below(3) + 2));
    k.work.counter[kRiseCalls] = k.random_below(4) != 0 ? kShortRise : kLongRise;
    k.work.pitch = kRisingPitch;
    k.object.y = k.ground_height() - kStartDepth;
}

void wait_to_leap(const StageObject& k) {
    k.work.counter[kCalls] = static_cast<std::int16_t>(k.work.counter[kCalls] + 1);
    if (k.work.counter[kCalls] >= k.work.counter[kWait]) {
        k.work.counter[kCalls] = 0;
        k.work.speed = kLeapSpeed;
        splash(k);
        set_body_hidden(k, false);
        k.work.counter[kPhase] = kInTheAir;
    }
    if (k.work.counter[kWait] == k.work.counter[kCalls] + kWarningLead) {
        create_here(k, kLeapWarningList);
        k.play_sound(kSplashSound);
    }
}

void fly(const StageObject& k) {
    if (k.work.counter[kCalls] < k.work.counter[kRiseCalls]) {
        k.work.counter[kCalls] = static_cast<std::int16_t>(k.work.counter[kCalls] + 1);
        return;
    }
    const float pitch = k.work.pitch;
    if (pitch > 180.0f || pitch < 90.0f) {
        const float step = k.work.counter[kRiseCalls] == kShortRise ? kSlowPitchStep : kFastPitchStep;
        k.work.pitch = k.equation(site::kLeapPitchStepSite, k.wrap(pitch, step));
        return;
    }
    if (k.probe_floor(kSurfaceProbe).result == 1) {
        k.work.speed = 0.0f;
        k.work.counter[kPhase] = kSettling;
    }
    if (k.work.counter[kDiveSplashed] == 0 && k.probe_floor(kSplashProbe).result == 1) {
        splash(k);
        k.work.counter[kDiveSplashed] = 1;
        k.play_sound(kSplashSound);
    }
}

// Once the tail stands where the head is, the body hides and the next leap (or the wait) begins.
void settle(const StageObject& k) {
    const std::uint32_t tail = k.pool_record(k.work.child[kBodySegments]);
    if (tail == 0) {
        return;
    }
    const game::section00::velm_object_record t{k.mem(), tail};
    if (t.x != k.object.x || t.y != k.object.y || t.z != k.object.z) {
        return;
    }
    set_body_hidden(k, true);
    k.work.first_call = 0;
    if (!k.player_within_flat(kNoticeRadius)) {
        k.object.state = kStateFirst;
    }
}

void effect_set_up(const StageObject& k, std::uint32_t script, float depth) {
    k.stop();
    k.start_sprite_anim(kSpriteSlot, script);
    k.start_animation(k.object.address(), 0);
    k.object.y = k.ground_height() - depth;
}

}  // namespace leaping_swimmer

void velm_s17_8023D6D0(std::uint8_t* rdram, guest_context* ctx) {
    spawn_swimmer(StageObject{rdram, ctx},
                  {kLeaperList, kLeaperSegmentList, kLeaperTailList, leaping_swimmer::kTrailEntries, 0, true});
}

void velm_s17_8023D8C4(std::uint8_t* rdram, guest_context* ctx) { swimmer_contact(StageObject{rdram, ctx}, 1); }

void velm_s17_8023D9F0(std::uint8_t* rdram, guest_context* ctx) {
    using namespace leaping_swimmer;
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.object.x = static_cast<float>(k.work.home_x);
        k.object.z = static_cast<float>(k.work.home_z);
    }
    k.object.y = k.ground_height() - kWaitDepth;
    set_velocity_from_heading_pitch(k);
    if (k.player_within_flat(kNoticeRadius)) {
        k.enter(kLeaping);
    }
}

void velm_s17_8023DAF0(std::uint8_t* rdram, guest_context* ctx) {
    using namespace leaping_swimmer;
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        set_up_leap(k);
    }
    switch (k.work.counter[kPhase]) {
        case kWaiting:
            wait_to_leap(k);
            break;
        case kInTheAir:
            fly(k);
            break;
        case kSettling:
            settle(k);
            break;
        default:
            break;
    }
    k.object.rotation_y = k.work.heading;
    k.object.rotation_x = k.equation(site::kLeaperPitchSite, k.work.pitch);
    set_velocity_from_heading_pitch(k);
}

void velm_s17_8023E170(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.first_run()) {
        k.stop();
        start_defeat_jump(k);
    }
    fall_then_go(k);
}

void velm_s17_8023E220(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s17_8023E220, kRomAddress, velm_s17_8023E220)) {
        return;
    }
    free_trail_when_shrinking(k);
    const std::int32_t state = k.object.state;
    game::stage_overlays::run_state_routine(
        k, {{kStateFirst, velm_s17_8023D9F0}, {kLeaping, velm_s17_8023DAF0}, {kStateDefeated, velm_s17_8023E170}});
    if (state != kStateDefeated) {
        trail_step(k, leaping_swimmer::kTrailEntries, leaping_swimmer::kTrailSites);
    }
}

void velm_s17_8023E32C(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s17_8023E32C, kRomAddress, velm_s17_8023E32C)) {
        return;
    }
    if (k.first_run()) {
        leaping_swimmer::effect_set_up(k, kWarningScript, leaping_swimmer::kWarningDepth);
    }
    if (k.animation_ended()) {
        k.destroy();
    }
}

void velm_s17_8023E438(std::uint8_t* rdram, guest_context* ctx) {
    using namespace leaping_swimmer;
    const StageObject k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s17_8023E438, kRomAddress, velm_s17_8023E438)) {
        return;
    }
    if (k.first_run()) {
        effect_set_up(k, kSplashScript, 0.0f);
    }
    if (k.frame_reached(kSecondSplashFrame, game::stage_overlays::frame_site(kSectionNumber, kSecondSplashTest)) &&
        k.work.counter[kSplashesAgain] == 1) {
        create_here(k, kSplashList);
    }
    if (k.animation_ended()) {
        k.destroy();
    }
}
