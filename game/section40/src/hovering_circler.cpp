// Kind 321, the hovering circler.
#include "game/section40/hovering_circler.h"

#include "game/section40/addresses.h"
#include "game/section40/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"

using namespace game::section40;
using namespace game::stage_overlays;

namespace hovering_circler {

constexpr float kCircleSpeed = 15.0f;
constexpr float kCircleTurn = 5.0f;
constexpr float kHoverHeight = 80.0f;
constexpr float kChaseRadius = 800.0f;
constexpr float kGiveUpRadius = 1000.0f;
constexpr float kChaseTurn = 10.0f;
constexpr float kPulseStep = 10.0f;
constexpr float kPulseMiddle = 15.0f;
constexpr float kPulseWidth = 10.0f;
constexpr float kWallRadius = 100.0f;
// Its obstacle test's collision mode: the walls alone.
constexpr std::uint32_t kWallMode = 0;
constexpr std::uint32_t kChaseSoundSlot = 2;
constexpr std::uint32_t kChaseSound = 249;

struct Fields {
    explicit Fields(const EnemyKind& k) : pulse(k.work.counter[0]), recoil(k.work.counter[1]) {}
    GuestField<std::int16_t> pulse;
    GuestField<std::int16_t> recoil;
};

void hover(const EnemyKind& k) {
    ground_follow(k);
    k.object.y = k.object.y + kHoverHeight;
}

// Part slots 2, 3 and 4 start the three scripts.
void start_sprites(const EnemyKind& k, std::uint32_t slot2, std::uint32_t slot3, std::uint32_t slot4) {
    k.start_sprite_anim(2, slot2);
    k.start_sprite_anim(3, slot3);
    k.start_sprite_anim(4, slot4);
}

// The speed pulsing between 5 and 25 with an angle 10 more each frame, while it turns toward the
// player; in a recoil it coasts down by 1 a frame and, stopped, faces the player again.
void chase_step(const EnemyKind& k, const Fields& f) {
    if (f.recoil == 0) {
        k.work.heading = k.equation(site::kChaseHeadingSite, k.turn_toward_player(kChaseTurn));
        f.pulse = static_cast<std::int16_t>(guest_trunc_w(k.wrap(static_cast<float>(f.pulse), kPulseStep)));
        const auto radians = static_cast<float>(static_cast<double>(f.pulse) * k.constant(kPulseRadians));
        k.work.speed = k.equation(site::kPulseSpeedSite, kPulseMiddle + kPulseWidth * k.sin(radians));
    } else if (f.recoil == 1) {
        k.work.speed = k.equation(site::kCoastSpeedSite, k.work.speed - 1.0f);
        if (k.work.speed <= 0.0f) {
            k.work.heading = k.angle_to_player();
            f.recoil = 0;
        }
    }
}

}  // namespace hovering_circler

// Circling at 15, turning 5 a frame, until the player is within 800 flat.
void velm_s40_kind321_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hovering_circler;
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.work.speed = kCircleSpeed;
        k.work.vertical_speed = 0.0f;
    }
    k.work.heading = k.equation(site::kCircleHeadingSite, k.wrap(k.work.heading, kCircleTurn));
    contact_turn(k);
    k.set_velocity_from_heading();
    k.set_vertical_velocity_from_pitch();
    // Only its stop of the frame's velocity counts.
    k.move_blocked(kWallMode, kWallRadius, {0.0f, 0.0f, 0.0f});
    hover(k);
    if (k.player_within_flat(kChaseRadius)) {
        start_sprites(k, kChaseScript2, kChaseScript3, kChaseScript4);
        k.enter(kCirclerChase);
        k.call()
            .arg(k.object.address())
            .arg(kChaseSoundSlot)
            .arg(kChaseSound)
            .arg(0u)
            .call_at(game::section00::fn::velm_object_play_sound);
    }
}

// Chasing until the player is beyond 1000 flat; contacts and walls start a recoil.
void velm_s40_kind321_state2(std::uint8_t* rdram, guest_context* ctx) {
    using namespace hovering_circler;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        f.recoil = 0;
        f.pulse = 0;
        k.work.value[4] = 0;
    }
    if (!k.player_within_flat(kGiveUpRadius)) {
        start_sprites(k, kCircleScript2, kCircleScript3, kCircleScript4);
        k.stop_sound_in(kChaseSoundSlot);
        k.enter(kCirclerCircle);
    } else {
        chase_step(k, f);
    }
    if (contact_turn(k)) {
        f.recoil = 1;
    }
    k.set_velocity_from_heading();
    if (k.move_blocked(kWallMode, kWallRadius, {0.0f, 0.0f, 0.0f})) {
        k.work.heading = k.bounce_heading();
        f.recoil = 1;
    }
    hover(k);
}

void velm_s40_kind321_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s40_kind321_behaviour, kRomAddress, velm_s40_kind321_behaviour)) {
        return;
    }
    run_state_routine(k, {{kCirclerCircle, velm_s40_kind321_state1}, {kCirclerChase, velm_s40_kind321_state2}});
}
