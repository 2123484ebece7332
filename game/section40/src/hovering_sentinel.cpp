// Kind 290, the hovering sentinel.
#include "game/section40/hovering_sentinel.h"

#include "game/section40/addresses.h"
#include "game/section40/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"

using namespace game::section40;
using namespace game::stage_overlays;

namespace hovering_sentinel {

constexpr float kBobSpeed = 3.0f;
constexpr float kBobStep = 10.0f;
constexpr float kTurnStep = 20.0f;
constexpr std::int16_t kSecondAnimationEarliest = 50;
constexpr std::int32_t kSecondAnimationSpread = 30;
constexpr float kDiveSpeed = 10.0f;
constexpr float kDown = 90.0f;
constexpr float kUp = 270.0f;
constexpr std::int16_t kDiveEnd = 30;
constexpr std::int16_t kClimbStart = 200;
constexpr std::int16_t kClimbEnd = 230;
constexpr float kSinkSpeed = 5.0f;
constexpr std::int16_t kSinkFrames = 50;

struct Fields {
    explicit Fields(const EnemyKind& k)
        : timer(k.work.counter[0]), second_animation_at(k.work.counter[1]), second_animation(k.work.counter[2]) {}
    GuestField<std::int16_t> timer;
    GuestField<std::int16_t> second_animation_at;
    GuestField<std::int16_t> second_animation;
};

// The velocity of the heading and of the pitch, both set from the values of the last frame.
void move(const EnemyKind& k) {
    k.set_velocity_from_heading();
    k.set_vertical_velocity_from_pitch();
}

}  // namespace hovering_sentinel

// A hit renews the flash and starts a dive unless one is under way; the last hit point sinks it.
void velm_s40_kind290_contact(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    const std::int32_t code = k.contact_code();
    if (code == kContactHit) {
        k.flash_on_hit();
        if (k.object.state != kSentinelDive) {
            k.enter(kSentinelDive);
        }
    } else if (code == kContactLastHitPoint) {
        k.end_by_contact(kStateDefeated);
    }
}

// Hovering: turned toward the player, bobbing along a pitch that turns 10 a frame, and past its
// random limit the second animation once animation 0 has ended, after which the state starts over.
void velm_s40_kind290_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hovering_sentinel;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = kBobSpeed;
        k.start_animation(k.object.address(), 0);
        f.second_animation = 0;
        f.timer = 0;
        f.second_animation_at =
            static_cast<std::int16_t>(kSecondAnimationEarliest + k.random_below(kSecondAnimationSpread));
        k.work.value[4] = 0;
    }
    f.timer = static_cast<std::int16_t>(f.timer + 1);
    if (f.timer >= f.second_animation_at && k.animation_ended()) {
        if (f.second_animation == 0) {
            k.start_held_animation(1);
            f.second_animation = static_cast<std::int16_t>(f.second_animation + 1);
        } else {
            k.work.first_call = 0;
        }
    }
    k.work.heading = k.equation(site::kSentinelHeadingSite, k.turn_toward_player(kTurnStep));
    k.work.pitch = k.equation(site::kSentinelPitchSite, k.wrap(k.work.pitch, kBobStep));
    k.set_vertical_velocity_from_pitch();
    k.set_velocity_from_heading();
    k.object.rotation_y = k.equation(site::kSentinelYawSite, k.work.heading);
}

// The dive: 30 frames down at 10, still until frame 200, 30 frames up at 10, then hovering again.
void velm_s40_kind290_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hovering_sentinel;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = kDiveSpeed;
        k.work.pitch = kDown;
        k.start_held_animation(1);
        f.timer = 0;
    }
    move(k);
    f.timer = static_cast<std::int16_t>(f.timer + 1);
    if (f.timer == kDiveEnd) {
        k.work.vertical_speed = 0.0f;
    } else if (f.timer == kClimbStart) {
        k.work.vertical_speed = kDiveSpeed;
        k.work.pitch = kUp;
    } else if (f.timer >= kClimbEnd) {
        k.work.vertical_speed = 0.0f;
        k.work.pitch = 0.0f;
        k.enter(kSentinelHover);
    }
}

// Down: sinking 5 a frame, destroyed with its drop in its 50th frame.
void velm_s40_kind290_state10(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hovering_sentinel;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = 0.0f;
        k.work.vertical_speed = kSinkSpeed;
        k.work.pitch = kDown;
        f.timer = 0;
    }
    move(k);
    f.timer = static_cast<std::int16_t>(f.timer + 1);
    if (f.timer == kSinkFrames) {
        k.destroy();
    }
}

void velm_s40_kind290_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s40_kind290_behaviour, kRomAddress, velm_s40_kind290_behaviour)) {
        return;
    }
    run_state_routine(k, {{kSentinelHover, velm_s40_kind290_state1},
                          {kSentinelDive, velm_s40_kind290_state2},
                          {kStateDefeated, velm_s40_kind290_state10}});
}
