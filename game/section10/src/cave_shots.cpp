// Kind 315, the cave shot.
#include "game/section10/cave_shots.h"

#include "game/section10/addresses.h"
#include "game/section10/hook_sites.h"
#include "game/stage_overlays/enemy_frame.h"

using namespace game::section10;
using namespace game::stage_overlays;

namespace cave_shots {

constexpr float kSpeed = 30.0f;
constexpr std::int16_t kHalfTurn = 180;
constexpr std::int16_t kLaunchBase = 45;
constexpr float kMostRise = 20.0f;
constexpr float kMostDrop = 340.0f;
constexpr float kHoming = 10.0f;
constexpr std::uint32_t kLaunchSound = 240;
constexpr std::uint32_t kProbeMode = 3;
constexpr float kProbeAhead = 20.0f;
constexpr float kFloorBelow = 20.0f;

struct Fields {
    explicit Fields(const EnemyKind& k)
        : ended(k.work.counter[0]), launch(k.work.counter[7]), homing(k.work.counter[8]) {}
    GuestField<std::int16_t> ended;
    // The shooter's body angle, then the launch pitch's offset from it.
    GuestField<std::int16_t> launch;
    GuestField<std::int16_t> homing;
};

// A kind-312 shot leaves along its shooter's body angle, pitched by its fold.
void launch_along_body(const EnemyKind& k, const Fields& f) {
    k.work.heading = static_cast<float>(f.launch.get());
    if (f.launch > kHalfTurn) {
        f.launch = static_cast<std::int16_t>(360 - f.launch);
    }
    f.launch = static_cast<std::int16_t>(static_cast<std::int32_t>(f.launch * k.constant(kShotLaunchFactor)));
    k.work.pitch = k.wrap(static_cast<float>(kLaunchBase - f.launch), 0.0f);
}

// Any other shot keeps its yaw and leaves toward the player, within 20 degrees of level.
void launch_at_player(const EnemyKind& k) {
    k.work.heading = k.object.rotation_y.get();
    float pitch = k.folded_pitch_to_player();
    if (pitch < 180.0f) {
        if (pitch > kMostRise) {
            pitch = kMostRise;
        }
    } else if (pitch < kMostDrop) {
        pitch = kMostDrop;
    }
    k.work.pitch = pitch;
}

}  // namespace cave_shots

void velm_s10_kind315_fly(std::uint8_t* rdram, guest_context* ctx) {
    using namespace cave_shots;
    const EnemyKind k{rdram, ctx};
    const Fields f{k};
    if (k.first_run()) {
        k.work.speed = kSpeed;
        f.ended = 0;
        if (f.homing != 0) {
            launch_along_body(k, f);
        } else {
            launch_at_player(k);
        }
        k.start_animation(k.object.address(), 0);
        k.object.rotation_x = k.work.pitch.get();
        k.play_sound(kLaunchSound);
    }
    k.set_scale(1.0f);
    if (f.homing == 1) {
        k.work.pitch =
            k.equation(site::kShotHomingSite, k.call()
                                                  .arg(k.object.address())
                                                  .arg_float_bits(kHoming)
                                                  .call_at(game::section03::fn::velm_object_turn_pitch_toward_player)
                                                  .f0());
    }
    if (k.has_contact()) {
        f.ended = 1;
    }
    k.call().arg(k.object.address()).call_at(game::section03::fn::velm_object_set_velocity_from_heading_pitch);
    if (k.move_blocked(kProbeMode, kProbeAhead, {0.0f, 0.0f, 0.0f})) {
        f.ended = 1;
    }
    if (k.floor_within(kFloorBelow)) {
        f.ended = 1;
    }
    if (f.ended == 1) {
        k.enter(kStateDefeated);
    }
}

void velm_s10_kind315_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s10_kind315_behaviour, kRomAddress, velm_s10_kind315_behaviour)) {
        return;
    }
    if (k.object.state == kStateFirst) {
        k.call().call(velm_s10_kind315_fly);
    } else if (k.object.state == kStateDefeated) {
        k.call().call(velm_current_object_clear_and_destroy);
    }
}
