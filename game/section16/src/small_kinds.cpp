// Kinds 325, 367 and 392, the small kinds.
#include "game/section16/small_kinds.h"

#include "game/section00/sprite_anims.h"
#include "game/section03/object_orientation.h"
#include "game/section16/addresses.h"
#include "game/section16/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"

using namespace game::section16;
using namespace game::stage_overlays;

namespace small_kinds {

constexpr float kFastWalk = 40.0f;
constexpr float kWalk = 30.0f;
constexpr std::uint32_t kWalkerBlockMode = 4;
constexpr float kWalkerBlockDistance = 120.0f;
constexpr float kTurnStep = 15.0f;
// Kind 392's end animation runs: its state-entered byte says so.
constexpr std::uint8_t kEnding = 1;

// The walker's speed from the game byte at this moment.
float walking_speed(const EnemyKind& k) {
    return k.call().call_at(game::section03::fn::velm_game_byte_15_get).v0() != 0 ? kFastWalk : kWalk;
}

}  // namespace small_kinds

// On the surface along its heading; blocked, it reverses and turns 15 a frame until its yaw is the
// heading exactly, and a second block while it turns does not reverse it again.
void velm_s16_kind325_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace small_kinds;
    const EnemyKind k{rdram, ctx};
    const GuestField<std::int16_t> turning = k.work.counter[0];
    if (k.first_run()) {
        k.work.speed = walking_speed(k);
        k.work.heading = k.object.rotation_y;
        turning = 0;
        k.call()
            .arg(k.object.address())
            .arg(2u)
            .arg(kWalkerScript)
            .call_at(game::section00::fn::velm_object_part_start_sprite_anim);
    }
    k.object.y = k.ground_height();
    k.set_velocity_from_heading();
    if (k.move_blocked(kWalkerBlockMode, kWalkerBlockDistance, {0.0f, 0.0f, 0.0f}) && turning == 0) {
        k.work.heading = k.wrap(k.work.heading, 180.0f);
        turning = 1;
        k.work.speed = 0.0f;
    }
    if (turning == 1) {
        k.object.rotation_y = k.equation(site::kWalkerTurnSite, k.wrap(k.object.rotation_y, kTurnStep));
        if (k.object.rotation_y == k.work.heading) {
            turning = 0;
            k.work.speed = walking_speed(k);
        }
    }
}

void velm_s16_kind325_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s16_kind325_behaviour, kRomAddress, velm_s16_kind325_behaviour)) {
        return;
    }
    run_state_routine(k, {{kStateFirst, velm_s16_kind325_state1}});
}

// Its last hit point destroys it at once; any other contact does nothing.
void velm_s16_kind367_contact(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.contact_code() == kContactLastHitPoint) {
        k.work.hit_flash = 0;
        k.destroy();
    }
}

// The target does nothing of its own: the entry hook's answer changes nothing.
void velm_s16_kind367_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    k.enemy_layer_ran(fn::velm_s16_kind367_behaviour, kRomAddress, velm_s16_kind367_behaviour);
}

// Its last hit point starts its end animation, held at its end; a second one starts it again.
void velm_s16_kind392_contact(std::uint8_t* rdram, guest_context* ctx) {
    using namespace small_kinds;
    const EnemyKind k{rdram, ctx};
    if (k.contact_code() == kContactLastHitPoint) {
        k.start_held_animation(0);
        k.work.first_call = kEnding;
        k.work.hit_flash = 0;
    }
}

void velm_s16_kind392_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    using namespace small_kinds;
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s16_kind392_behaviour, kRomAddress, velm_s16_kind392_behaviour)) {
        return;
    }
    if (k.work.first_call == kEnding && k.animation_ended()) {
        k.destroy();
    }
}
