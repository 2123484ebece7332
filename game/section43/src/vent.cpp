// Kinds 395 to 397, the vent, its crown and its puffs.
#include "game/section43/vent.h"

#include "game/section03/object_creation.h"
#include "game/section43/addresses.h"
#include "game/section43/hook_sites.h"
#include "game/section43/shared_routines.h"
#include "game/stage_overlays/slot_b_frame.h"
#include "game/stage_overlays/stage_object.h"

using namespace game::section43;
using namespace game::stage_overlays;

namespace vent {

constexpr float kWakeRadius = 500.0f;
constexpr std::int16_t kFirstPause = 10;
constexpr std::int16_t kBurstFrames = 20;
constexpr std::int16_t kPauseEarliest = 50;
constexpr std::int32_t kPauseSpread = 50;
constexpr float kPuffHeight = 100.0f;
// The shaken height is in f2 at its store.
constexpr std::uint32_t kShakeRegister = 2;
constexpr float kPuffSpeed = 40.0f;
constexpr float kPuffSlowest = 10.0f;
constexpr float kPuffSlowing = 2.0f;
constexpr std::int16_t kPuffFadeFrom = 20;
// Headings in (135, 225) are mirrored about the x axis: no puff leaves within 45 degrees of 180.
constexpr float kBackConeFrom = 135.0f;
constexpr float kBackConeTo = 225.0f;
constexpr std::int32_t kRisingPitchBase = 330;

struct VentFields {
    explicit VentFields(const EnemyKind& k)
        : phase(k.work.counter[0]),
          frames(k.work.counter[1]),
          hit(k.work.counter[8]),
          rest_height(k.work.value_float[4]) {}
    GuestField<std::int16_t> phase;
    GuestField<std::int16_t> frames;
    GuestField<std::int16_t> hit;
    GuestField<float> rest_height;
};

// One frame of a burst with `t` frames left: a puff on odd counts, the height shaken by t, and at
// the burst's end the height restored and a pause of 50 to 99 frames.
void burst(const EnemyKind& k, const VentFields& f) {
    const std::int16_t t = f.frames;
    const bool odd = t % 2 != 0;
    if (odd) {
        k.create_group(kPuffList, {k.object.x, k.object.y + kPuffHeight, k.object.z}, 0.0f);
    }
    const float shaken = odd ? k.object.y - static_cast<float>(t) : k.object.y + static_cast<float>(t);
    k.object.y = equation_in(k, site::kShakeSite, kShakeRegister, shaken);
    f.frames = static_cast<std::int16_t>(t - 1);
    if (f.frames <= 0) {
        k.start_sprite_anim(2, kVentAwakeScript);
        k.object.y = f.rest_height;
        f.frames = static_cast<std::int16_t>(kPauseEarliest + k.random_below(kPauseSpread));
        f.phase = kVentPause;
    }
}

}  // namespace vent

// A hit wakes a dormant vent; the last hit point destroys it.
void velm_s43_kind395_contact(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code == kContactHit) {
        k.flash_on_hit();
        k.work.counter[8] = 1;
    } else if (code == kContactLastHitPoint) {
        k.end_by_contact(kStateDefeated);
    }
}

void velm_s43_kind395_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace vent;
    const EnemyKind k{rdram, ctx};
    const VentFields f{k};
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
        f.hit = 0;
    }
    if (k.player_within_flat(kWakeRadius) || f.hit == 1) {
        k.start_sprite_anim(2, kVentAwakeScript);
        k.enter(kVentErupts);
    }
}

// Opening, then pauses and bursts for as long as it lives.
void velm_s43_kind395_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace vent;
    const EnemyKind k{rdram, ctx};
    const VentFields f{k};
    if (k.first_run()) {
        k.start_held_animation(1);
        f.frames = 0;
        f.phase = kVentOpening;
    }
    switch (f.phase) {
        case kVentOpening:
            if (k.animation_ended()) {
                k.start_animation(k.object.address(), 2);
                f.frames = kFirstPause;
                f.phase = kVentPause;
                f.rest_height = k.object.y;
            }
            break;
        case kVentPause:
            f.frames = static_cast<std::int16_t>(f.frames - 1);
            if (f.frames <= 0) {
                f.frames = kBurstFrames;
                f.phase = kVentBurst;
                k.start_sprite_anim(2, kVentBurstScript);
            }
            break;
        case kVentBurst:
            burst(k, f);
            break;
        default:
            break;
    }
}

// Destroyed for good: its flag set and its crown let go, which then removes itself.
void velm_s43_kind395_state10(std::uint8_t* rdram, guest_context* ctx) {
    const StageObject k{rdram, ctx};
    k.set_flag(kVentGoneFlag);
    if (k.work.child[0] != game::section03::kNoSlot) {
        k.call().arg(k.object.address()).arg(0u).call_at(game::section03::fn::velm_object_detach_child);
    }
    k.destroy();
}

void velm_s43_kind395_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s43_kind395_behaviour, kRomAddress, velm_s43_kind395_behaviour)) {
        return;
    }
    run_state_routine(k, {{kVentDormant, velm_s43_kind395_state1},
                          {kVentErupts, velm_s43_kind395_state2},
                          {kStateDefeated, velm_s43_kind395_state10}});
}

// The crown stands still while its vent holds it, and removes itself once let go.
void velm_s43_kind396_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s43_kind396_behaviour, kRomAddress, velm_s43_kind396_behaviour)) {
        return;
    }
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
    }
    if (k.work.parent == game::section03::kNoSlot) {
        k.destroy();
    }
}

// Thrown off in a random heading away from 180, rising or falling a little; it slows to 10, grows,
// and after 20 frames fades until it ends.
void velm_s43_kind397_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace vent;
    const EnemyKind k{rdram, ctx};
    const GuestField<std::int16_t> age = k.work.counter[0];
    const GuestField<float> fade = k.work.value_float[4];
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
        age = 0;
        fade = 1.0f;
        k.work.speed = kPuffSpeed;
        k.work.heading = static_cast<float>(k.random_below(360));
        if (k.work.heading > kBackConeFrom && k.work.heading < kBackConeTo) {
            k.work.heading = k.wrap(180.0f, -k.work.heading);
        }
        k.work.pitch = k.random_below(2) == 0 ? static_cast<float>(kRisingPitchBase + k.random_below(20))
                                              : static_cast<float>(k.random_below(30));
    }
    const auto grown = static_cast<float>(static_cast<double>(k.object.scale_x) + k.constant(kPuffGrowth));
    k.object.scale_x = k.equation(site::kPuffScaleXSite, grown);
    k.object.scale_z = k.equation(site::kPuffScaleZSite, grown);
    k.object.scale_y = k.equation(site::kPuffScaleYSite, grown);
    if (k.work.speed > kPuffSlowest) {
        k.work.speed = k.equation(site::kPuffSpeedSite, k.work.speed - kPuffSlowing);
    }
    k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_set_velocity_from_heading_pitch);
    age = static_cast<std::int16_t>(age + 1);
    if (age < kPuffFadeFrom) {
        return;
    }
    fade = k.equation(site::kPuffFadeSite, static_cast<float>(static_cast<double>(fade) - k.constant(kPuffFade)));
    k.set_scale(fade);
    if (static_cast<double>(fade) <= k.constant(kPuffFade)) {
        k.work.hit_flash = 0;
        k.object.state = kStateDefeated;
    }
}

void velm_s43_kind397_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s43_kind397_behaviour, kRomAddress, velm_s43_kind397_behaviour)) {
        return;
    }
    run_state_routine(
        k, {{kStateFirst, velm_s43_kind397_state1}, {kStateDefeated, velm_current_object_destroy_with_drop}});
}
