// Kinds 369 and 384, the homing shots.
#include "game/section16/homing_shots.h"

#include "game/section03/object_motion.h"
#include "game/section03/object_orientation.h"
#include "game/section16/addresses.h"
#include "game/section16/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"

using namespace game::section16;
using namespace game::stage_overlays;

namespace homing_shots {

namespace fn3 = game::section03::fn;

constexpr std::uint32_t kFlightSound = 236;
constexpr float kHeadingTurn = 10.0f;
constexpr float kPitchTurn = 5.0f;
constexpr std::uint32_t kBlockMode = 3;

// What tells the two shots apart.
struct Shot {
    std::int16_t homing_frames;
    bool sets_its_speed;
    float block_distance;
    float probe_depth;
    std::uint32_t heading_site, pitch_site, yaw_site, rotation_site;
};
constexpr Shot kSlowShot{
    40, false, 20.0f, 10.0f, site::kShotHeadingSite, site::kShotPitchSite, site::kShotYawSite, site::kShotRotationSite};
constexpr Shot kFastShot{30,
                         true,
                         30.0f,
                         5.0f,
                         site::kFastShotHeadingSite,
                         site::kFastShotPitchSite,
                         site::kFastShotYawSite,
                         site::kFastShotRotationSite};
constexpr float kFastShotSpeed = 20.0f;

// Steering toward the player for its first frames, then straight on, until a contact, a wall or
// the surface below ends it.
void fly(const EnemyKind& k, const Shot& shot) {
    const GuestField<std::int16_t> homed = k.work.counter[0];
    if (k.first_run()) {
        homed = 0;
        k.work.heading = k.object.rotation_y;
        if (shot.sets_its_speed) {
            k.work.speed = kFastShotSpeed;
            k.work.pitch = 0.0f;
            k.start_animation(k.object.address(), 0);
        }
        k.play_sound(kFlightSound);
    }
    if (homed < shot.homing_frames) {
        homed = static_cast<std::int16_t>(homed + 1);
        k.work.heading = k.equation(shot.heading_site, k.turn_toward_player(kHeadingTurn));
        k.work.pitch = k.equation(shot.pitch_site, k.call()
                                                       .arg(k.object.address())
                                                       .arg_float_bits(kPitchTurn)
                                                       .call_at(fn3::velm_object_turn_pitch_toward_player)
                                                       .f0());
        k.object.rotation_y = k.equation(shot.yaw_site, k.work.heading);
        k.object.rotation_x = k.equation(shot.rotation_site, k.work.pitch);
    }
    if (!shot.sets_its_speed) {
        k.set_scale(1.0f);
    }
    bool end = k.has_contact();
    k.call().arg(k.object.address()).call_at(fn3::velm_object_set_velocity_from_heading_pitch);
    if (k.move_blocked(kBlockMode, shot.block_distance, {0.0f, 0.0f, 0.0f})) {
        end = true;
    }
    if (k.probe_floor(-shot.probe_depth).result != 0) {
        end = true;
    }
    if (end) {
        k.enter(kStateDefeated);
    }
}

}  // namespace homing_shots

void velm_s16_kind369_state1(std::uint8_t* rdram, guest_context* ctx) {
    homing_shots::fly(EnemyKind{rdram, ctx}, homing_shots::kSlowShot);
}

void velm_s16_kind369_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s16_kind369_behaviour, kRomAddress, velm_s16_kind369_behaviour)) {
        return;
    }
    run_state_routine(
        k, {{kStateFirst, velm_s16_kind369_state1}, {kStateDefeated, velm_current_object_clear_and_destroy}});
}

void velm_s16_kind384_state1(std::uint8_t* rdram, guest_context* ctx) {
    homing_shots::fly(EnemyKind{rdram, ctx}, homing_shots::kFastShot);
}

void velm_s16_kind384_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s16_kind384_behaviour, kRomAddress, velm_s16_kind384_behaviour)) {
        return;
    }
    run_state_routine(
        k, {{kStateFirst, velm_s16_kind384_state1}, {kStateDefeated, velm_current_object_destroy_with_effect}});
}
