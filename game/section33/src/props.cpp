// Section 33's companion, ending object and decoration: the companion waits at its spawn point
// until the creature is beaten; the ending object plays the encounter's end, shakes the camera at
// frame 363 and leads the living party on to area 369; the decoration loops its animation.
#include "game/section33/props.h"

#include "game/section03/area_changes.h"
#include "game/section03/camera_services.h"
#include "game/section03/player_parts.h"
#include "game/section33/addresses.h"
#include "game/section33/creature.h"
#include "game/section33/hook_sites.h"
#include "game/stage_overlays/main_creature_frame.h"

using namespace game::section33;
using namespace game::stage_overlays;
namespace fn3 = game::section03::fn;

namespace {

constexpr float kShakeFrame = 363.0f;
constexpr std::uint32_t kShakeFrames = 50;
constexpr float kShakeMagnitude = 40.0f;
constexpr std::uint32_t kShakeSound = 234;
constexpr std::uint32_t kNextArea = 369;
constexpr std::uint32_t kTransition = 1;
constexpr std::uint32_t kSpriteSlot = 2;

void run_state(const EnemyKind& k, guest_func first, guest_func ended) {
    if (k.object.state == kStateFirst) {
        k.call().call(first);
    } else if (k.object.state == kStateDefeated && ended != nullptr) {
        k.call().call(ended);
    }
}

}  // namespace

void velm_s33_companion_spawn(std::uint8_t* rdram, guest_context* ctx) {
    if (main_creature_encounter_over(rdram, ctx, kEncounterFlag)) {
        return;
    }
    spawn_group_at_spawn_point(rdram, ctx, kCompanionList, false);
}

void velm_s33_companion_idle(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.start_held_animation(0);
    }
}

void velm_s33_companion_finish(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.start_held_animation(1);
    }
    if (k.animation_ended()) {
        k.destroy();
    }
}

void velm_s33_companion_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s33_companion_update, kRomAddress, velm_s33_companion_update)) {
        return;
    }
    run_state(k, velm_s33_companion_idle, velm_s33_companion_finish);
}

void velm_s33_ending_play(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.start_animation(k.object.address(), 0);
    }
    if (k.frame_reached(kShakeFrame, frame_site(kSectionNumber, site::kEndingShakeFrameSite))) {
        k.call().arg(0u).arg(kShakeFrames).arg_float_bits(kShakeMagnitude).call_at(fn3::velm_camera_shake_start);
        k.play_sound(kShakeSound);
    }
    if (k.animation_ended()) {
        k.destroy();
        if (k.call().call_at(fn3::velm_party_count_alive).v0() != 0) {
            k.call().arg(kNextArea).arg(kTransition).call_at(fn3::velm_world_request_area_number);
        }
    }
}

void velm_s33_ending_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s33_ending_update, kRomAddress, velm_s33_ending_update)) {
        return;
    }
    run_state(k, velm_s33_ending_play, nullptr);
}

void velm_s33_decoration_spawn(std::uint8_t* rdram, guest_context* ctx) {
    spawn_group_at_spawn_point(rdram, ctx, kDecorationList, false);
}

void velm_s33_decoration_idle(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.first_run()) {
        k.start_sprite_anim(kSpriteSlot, kDecorationScript);
        k.start_animation(k.object.address(), 0);
    }
}

void velm_s33_decoration_update(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s33_decoration_update, kRomAddress, velm_s33_decoration_update)) {
        return;
    }
    run_state(k, velm_s33_decoration_idle, nullptr);
}
