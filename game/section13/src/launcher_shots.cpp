// Kinds 328 and 329, the launcher's shots.
#include "game/section13/launcher_shots.h"

#include "game/section13/addresses.h"
#include "game/section13/hook_sites.h"
#include "game/stage_overlays/slot_b_frame.h"

using namespace game::section13;
using namespace game::stage_overlays;

namespace launcher_shots {

namespace fn0 = game::section00::fn;
namespace fn3 = game::section03::fn;

constexpr float kStraightSpeed = 20.0f;
constexpr float kStraightStartScale = 0.2f;
constexpr std::int16_t kSwellFrames = 5;
constexpr double kSwellTarget = 2.0;
constexpr float kStraightPitchTurn = 3.0f;
constexpr float kStraightReach = 45.0f;
constexpr float kHomingSpeed = 15.0f;
constexpr float kHomingTurn = 10.0f;
constexpr float kHomingPitchTurn = 5.0f;
constexpr float kHomingReach = 60.0f;
constexpr std::uint32_t kWallMode = 3;
constexpr std::uint32_t kStraightSound = 239;
constexpr std::uint32_t kHomingSound = 241;
// Where the held shot hangs in its parent's frame, its yaw a quarter turn from the parent's and
// tilted back 20 degrees.
constexpr FramePoint kHeldPoint{190.0f, 250.0f, 0.0f};
constexpr float kHeldTurn = 90.0f;
constexpr float kHeldTilt = 340.0f;

void set_draw_variant(const EnemyKind& k) {
    k.call().arg(k.object.address()).arg(1u).call_at(fn3::velm_object_set_draw_variant);
}

float turn_pitch_toward_player(const EnemyKind& k, float step) {
    return k.call()
        .arg(k.object.address())
        .arg_float_bits(step)
        .call_at(fn3::velm_object_turn_pitch_toward_player)
        .f0();
}

float fold(const EnemyKind& k, float pitch) {
    return k.call().f12(pitch).call_at(fn0::velm_angle_fold_right_half).f0();
}

// The record's scale x, z and y set alike, each store handed to the layer at its site.
void set_scales(const EnemyKind& k, float v, std::uint32_t x_site, std::uint32_t z_site, std::uint32_t y_site) {
    k.object.scale_x = k.equation(x_site, v);
    k.object.scale_z = k.equation(z_site, v);
    k.object.scale_y = k.equation(y_site, v);
}

// The contact, the move along heading and pitch, a wall `reach` ahead and ground `reach` below the
// next position: any of them ends the shot.
void fly_or_end(const EnemyKind& k, float reach) {
    bool hit = k.has_contact();
    k.call().arg(k.object.address()).call_at(fn3::velm_object_set_velocity_from_heading_pitch);
    if (k.move_blocked(kWallMode, reach, {0.0f, 0.0f, 0.0f})) {
        hit = true;
    }
    if (k.floor_within(reach)) {
        hit = true;
    }
    if (hit) {
        k.enter(kStateDefeated);
    }
}

// Beside the parent in pool slot `slot`, turned with it; a slot that names no pool record leaves
// the shot where it is.
void hang_beside_parent(const EnemyKind& k, std::int16_t slot) {
    const std::uint32_t parent_record = EnemyKind::pool_record(slot);
    if (parent_record == 0) {
        return;
    }
    const velm_object_record parent{k.mem(), parent_record};
    const float parent_yaw = parent.rotation_y;
    const FramePoint at = k.point_in_frame(parent_yaw, {parent.x, parent.y, parent.z}, kHeldPoint);
    k.object.x = at.x;
    k.object.y = at.y;
    k.object.z = at.z;
    const float yaw = k.wrap(parent_yaw, kHeldTurn);
    k.work.heading = yaw;
    k.object.rotation_y = yaw;
    k.object.rotation_x = kHeldTilt;
}

}  // namespace launcher_shots

// Swelling geometrically toward twice its size for five frames, then by a fixed step for as long as
// it flies; its heading never turns, only its pitch.
void velm_s13_kind328_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace launcher_shots;
    const EnemyKind k{rdram, ctx};
    const GuestField<std::int16_t> swelled = k.work.counter[0];
    if (k.first_run()) {
        k.work.speed = kStraightSpeed;
        k.work.heading = k.object.rotation_y;
        k.work.pitch = 0.0f;
        swelled = 0;
        k.start_animation(k.object.address(), 0);
        k.object.scale_z = kStraightStartScale;
        k.object.scale_y = kStraightStartScale;
        k.object.scale_x = kStraightStartScale;
        set_draw_variant(k);
        k.play_sound(kStraightSound);
    }
    k.set_scale(1.0f);
    const double s = k.object.scale_x;
    if (swelled < kSwellFrames) {
        const auto v = static_cast<float>(s + (kSwellTarget - s) * k.constant(kStraightShotApproach));
        set_scales(k, v, site::kStraightApproachXSite, site::kStraightApproachZSite, site::kStraightApproachYSite);
        swelled = static_cast<std::int16_t>(swelled + 1);
    } else {
        const auto v = static_cast<float>(s + k.constant(kStraightShotGrowth));
        set_scales(k, v, site::kStraightGrowXSite, site::kStraightGrowZSite, site::kStraightGrowYSite);
        k.work.pitch = k.equation(site::kStraightPitchSite, turn_pitch_toward_player(k, kStraightPitchTurn));
        k.work.pitch = k.equation(site::kStraightFoldedPitchSite, fold(k, k.work.pitch));
    }
    fly_or_end(k, kStraightReach);
}

void velm_s13_kind328_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s13_kind328_behaviour, kRomAddress, velm_s13_kind328_behaviour)) {
        return;
    }
    run_state_routine(
        k, {{kStateFirst, velm_s13_kind328_state1}, {kStateDefeated, velm_current_object_clear_and_destroy}});
}

// Held beside its parent and growing until the parent lets go (its parent slot -1); from that frame
// on it flies homing on the player. The enemy layer's replay of the game's routine only places it.
void velm_s13_kind329_state1(std::uint8_t* rdram, guest_context* ctx) {
    using namespace launcher_shots;
    const EnemyKind k{rdram, ctx};
    const GuestField<std::int16_t> phase = k.work.counter[0];
    const GuestField<float> scale = k.work.value_float[4];
    if (velm_native_enemy_original_replay_active()) {
        if (k.work.parent != game::section03::kNoSlot) {
            hang_beside_parent(k, k.work.parent);
        }
        return;
    }
    if (k.first_run()) {
        k.work.speed = 0.0f;
        scale = 0.0f;
        phase = kShotHeld;
        k.work.hit_flash = 0;
    }
    if (phase == kShotHeld) {
        scale = k.equation(site::kHeldGrowSite,
                           static_cast<float>(static_cast<double>(scale) + k.constant(kHeldShotGrowth)));
        if (k.work.parent == game::section03::kNoSlot) {
            set_draw_variant(k);
            k.start_animation(k.object.address(), 0);
            k.object.rotation_x = 0.0f;
            k.work.speed = kHomingSpeed;
            k.work.pitch = 0.0f;
            phase = kShotFlying;
            scale = 1.0f;
            k.work.hit_flash = 1;
            k.play_sound(kHomingSound);
        } else {
            hang_beside_parent(k, k.work.parent);
        }
        if (velm_native_enemy_original_replay_active()) {
            return;
        }
        k.set_scale(scale);
    }
    if (phase == kShotFlying) {
        k.work.heading = k.equation(site::kHomingHeadingSite, k.turn_toward_player(kHomingTurn));
        k.work.pitch = k.equation(site::kHomingPitchSite, turn_pitch_toward_player(k, kHomingPitchTurn));
        k.work.pitch = k.equation(site::kHomingFoldedPitchSite, fold(k, k.work.pitch));
        k.object.rotation_y = k.equation(site::kHomingYawSite, k.work.heading);
        fly_or_end(k, kHomingReach);
    }
}

void velm_s13_kind329_behaviour(std::uint8_t* rdram, guest_context* ctx) {
    const EnemyKind k{rdram, ctx};
    if (k.enemy_layer_ran(fn::velm_s13_kind329_behaviour, kRomAddress, velm_s13_kind329_behaviour)) {
        return;
    }
    run_state_routine(
        k, {{kStateFirst, velm_s13_kind329_state1}, {kStateDefeated, velm_current_object_clear_and_destroy}});
}
